// The printer device names and the spooler seam.
#include "platform/dos/printer_device.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

// Checks which names count as the printer, then sends bytes through a real child process, with dd
// standing in for the spooler and copying its input to a file.
TEST(PrinterDevice, NamesOfThePrinter)
{
    for (const char* name : {"PRN", "prn", "Prn:", "LPT1", "lpt1:", "LpT1"})
        EXPECT_TRUE(is_printer_device(name)) << name;
    for (const char* name : {"PRN::", "PRN.txt", "LPT2", "LPT", "", ":", "./PRN", "xPRN", "prn :"})
        EXPECT_FALSE(is_printer_device(name)) << name;
}

TEST(PrinterDevice, SpoolerReceivesTheBytesOnItsInput)
{
    std::string file = "/tmp/printer_device_test." + std::to_string(getpid());
    std::vector<std::string> saved = spooler_command;
    spooler_command = {"dd", "of=" + file, "status=none"};
    PrinterOutput out;
    ASSERT_TRUE(open_printer_output("PRN", out));
    EXPECT_GT(out.spooler, 0);
    // The literal is split because A is a hex digit and would be read as part of the escape.
    EXPECT_TRUE(write_printer_output(out, "\x1b" "A\x08", 3));
    // Waits for dd to exit, so the file is complete before it is read.
    EXPECT_TRUE(close_printer_output(out));
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ("\x1b" "A\x08", std::string(std::istreambuf_iterator<char>(in), {}));
    std::remove(file.c_str());
    // The command is global, and the next test expects the default.
    spooler_command = saved;
}

TEST(PrinterDevice, DefaultSpoolerIsRawLp)
{
    EXPECT_EQ((std::vector<std::string>{"lp", "-o", "raw"}), spooler_command);
}
