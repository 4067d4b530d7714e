// The read error for a mapped picture cut short under the printer's feet.
#include "printer/mapped_input_guard.h"

#include <algorithm>
#include <csignal>
#include <cstring>
#include <string>
#include <unistd.h>

#include "platform/files/replace_file.h"
#include "printer/print_msp.h"

namespace {

// Built before any fault, since the handler may only write and exit.
char fault_message[4096];
size_t fault_message_length = 0;

extern "C" void end_on_mapped_fault(int)
{
    remove_pending_temporary_now();
    ssize_t ignored = write(STDERR_FILENO, fault_message, fault_message_length);
    (void)ignored;
    _exit(PRINT_READ_ERROR);
}

}  // namespace

void guard_mapped_input(const char* name)
{
    const std::string text =
        error_banner("Error reading file " + std::string(name) + ": the file was cut short while it was read");
    fault_message_length = std::min(text.size(), sizeof fault_message);
    std::memcpy(fault_message, text.data(), fault_message_length);
    struct sigaction action {};
    action.sa_handler = end_on_mapped_fault;
    sigemptyset(&action.sa_mask);
    sigaction(SIGBUS, &action, nullptr);
}
