// The resident host run on a pseudo-terminal that stands for the outer
// terminal: relay in both directions, output held during a pop-up, resize
// during a pop-up, removal, and the terminal restored on every way out.
#include "platform/terminal/resident_host.h"

#include "platform/terminal/bios.h"
#include "platform/terminal/control_socket.h"
#include "platform/terminal/text_display.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <pty.h>
#include <cstring>
#include <sstream>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t ten_megabytes = 10 * 1024 * 1024;

// The host in a child process, on the slave side of a pseudo-terminal; the
// test reads and writes the master side as the user's terminal would.
struct HostRun {
    int master = -1;
    pid_t pid = -1;
    std::string seen;        // everything the host wrote to its terminal
    bool cursor_answered = false;
    termios initial{}; // the terminal's settings before the host started

    ~HostRun()
    {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (master >= 0)
            close(master);
    }

    void start(const std::vector<std::string> &command, void (*pop_up)() = nullptr,
               const std::string& socket_path = "", int listen_fd = -1)
    {
        winsize ws{};
        ws.ws_row = 25;
        ws.ws_col = 80;
        int slave = -1;
        ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, &ws), 0);
        ASSERT_EQ(tcgetattr(master, &initial), 0);
        pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(master);
            setsid();
            ioctl(slave, TIOCSCTTY, 0);
            HostOptions options;
            options.in_fd = slave;
            options.out_fd = slave;
            options.command = command;
            options.pop_up = pop_up;
            options.socket_path = socket_path;
            options.listen_fd = listen_fd;
            options.resident_id = "corbisal";
            host_run(options);
            _exit(99);
        }
        close(slave);
        if (listen_fd >= 0)
            close(listen_fd);
        fcntl(master, F_SETFL, O_NONBLOCK);
    }

    // Reads what the host writes; the cursor position query is answered.
    bool read_some(int timeout_ms)
    {
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, timeout_ms) <= 0)
            return false;
        char buffer[65536];
        ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0)
            return false;
        seen.append(buffer, static_cast<size_t>(n));
        if (!cursor_answered && seen.find("\033[6n") != std::string::npos) {
            cursor_answered = true;
            send("\033[1;1R");
        }
        return true;
    }

    bool read_until(const std::string& needle, int timeout_ms = 10000, size_t from = 0)
    {
        auto end = Clock::now() + std::chrono::milliseconds(timeout_ms);
        while (seen.find(needle, from) == std::string::npos) {
            if (Clock::now() > end) {
                std::string tail = seen.substr(seen.size() > 300 ? seen.size() - 300 : 0);
                for (char& c : tail)
                    if (c == '\033')
                        c = '~';
                ADD_FAILURE() << "not seen: " << needle << "\nlast output: " << tail;
                return false;
            }
            read_some(50);
        }
        return true;
    }

    // Writes to the host, reading its output meanwhile so that neither side stalls.
    void send(const std::string& bytes)
    {
        size_t done = 0;
        auto end = Clock::now() + std::chrono::seconds(60);
        while (done < bytes.size() && Clock::now() < end) {
            ssize_t n = write(master, bytes.data() + done, std::min<size_t>(bytes.size() - done, 4096));
            if (n > 0)
                done += static_cast<size_t>(n);
            else
                read_some(1);
        }
    }

    // Waits for the host to end: its exit status, 128 + the signal that
    // ended it, or -1 after the time limit.
    int wait_exit(int timeout_ms = 10000)
    {
        auto end = Clock::now() + std::chrono::milliseconds(timeout_ms);
        while (Clock::now() < end) {
            read_some(10);
            int status;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                while (read_some(10)) {
                }
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
        }
        return -1;
    }
};

std::string temp_path(const std::string& name)
{
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp && *tmp ? tmp : "/tmp") + "/host_test_" + std::to_string(getpid()) + "_" + name;
}

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every byte but ESC, in a long pseudo-random run.
std::string paste_data(size_t size)
{
    std::string data(size, '\0');
    uint32_t x = 12345;
    for (size_t i = 0; i < size; ++i) {
        x = x * 1103515245 + 12345;
        char c = static_cast<char>(x >> 24);
        data[i] = c == '\033' ? 'E' : c;
    }
    return data;
}

// The test pop-up: shows the model's size, takes one key, and types the
// key and "!" at the head of the keyboard buffer when both fit.
void test_pop_up()
{
    display_open();
    display_move(0, 0);
    display_printf("POPUP R%dC%d.", text_screen.rows, text_screen.cols);
    uint16_t key = bios_wait_key();
    if (keyboard_buffer_free() < 2)
        return;
    uint16_t head = bda_word(bda_keyboard_head);
    for (char c : {'!', static_cast<char>(key & 0xFF)}) {
        head = head == bda_word(bda_keyboard_start) ? bda_word(bda_keyboard_end) - 2 : head - 2;
        bda_set_word(head, static_cast<uint8_t>(c));
        bda_set_word(bda_keyboard_head, head);
    }
    uint16_t saved[20] = {};
    for (int i = 0; i < 20; ++i)
        saved[i] = static_cast<uint16_t>(model_pc_cell(*text_screen.model, 0, i));
    display_restore_rect(saved, 0, 0, 0, 19);
}

// The start of a burst the pop-up draws; it ends with the cursor shown again.
constexpr const char* burst_begin = "\033[?25l\033[4l\033[?6l\033(B";

// Removes the bursts the pop-up drew from the host's output.
std::string without_bursts(const std::string& text)
{
    std::string out;
    size_t pos = 0;
    for (;;) {
        size_t begin = text.find(burst_begin, pos);
        if (begin == std::string::npos)
            break;
        out.append(text, pos, begin - pos);
        size_t end = text.find("\033[?25h", begin);
        if (end == std::string::npos)
            return out;
        pos = end + 6;
    }
    return out + text.substr(pos);
}

TEST(ResidentHost, TenMegabytesOfKeysArriveCompleteAndInOrder)
{
    std::string file = temp_path("in");
    HostRun run;
    run.start({"/bin/sh", "-c", "stty raw -echo -iexten; echo READY; head -c " +
                                    std::to_string(ten_megabytes) + " > " + file + "; echo DONE"});
    ASSERT_TRUE(run.read_until("READY"));
    std::string data = paste_data(ten_megabytes);
    run.send(data);
    ASSERT_TRUE(run.read_until("DONE", 60000));
    EXPECT_TRUE(read_file(file) == data);
    unlink(file.c_str());
    EXPECT_EQ(run.wait_exit(), 0);
}

TEST(ResidentHost, TenMegabytesOfKeysPastedIntoAPopUp)
{
    // The first key ends the pop-up; the keys after it fill the keyboard
    // buffer, so the pop-up has no room to type, and all of them follow in order.
    std::string file = temp_path("into");
    HostRun run;
    run.start({"/bin/sh", "-c", "stty raw -echo -iexten; echo READY; head -c " +
                                    std::to_string(ten_megabytes) + " > " + file + "; echo DONE"},
              test_pop_up);
    ASSERT_TRUE(run.read_until("READY"));
    std::string data = paste_data(ten_megabytes);
    run.send("\033[109;6uA" + data);
    ASSERT_TRUE(run.read_until("DONE", 60000));
    ASSERT_NE(run.seen.find("POPUP"), std::string::npos);
    std::string got = read_file(file);
    EXPECT_EQ(got.size(), data.size());
    EXPECT_TRUE(got == data);
    unlink(file.c_str());
}

TEST(ResidentHost, TenMegabytesOfOutputHeldDuringAPopUpAndReleasedIntact)
{
    std::string file = temp_path("out");
    std::string data = paste_data(ten_megabytes);
    {
        std::ofstream out(file, std::ios::binary);
        out << data;
    }
    HostRun run;
    run.start({"/bin/sh", "-c", "stty raw -echo -iexten; echo READY; cat " + file + "; echo DONE"},
              test_pop_up);
    ASSERT_TRUE(run.read_until("READY\n"));
    size_t start = run.seen.find("READY\n") + 6;
    auto end = Clock::now() + std::chrono::seconds(30);
    while (run.seen.size() < start + ten_megabytes / 4 && Clock::now() < end)
        run.read_some(50);
    run.send("\033[109;6u");
    ASSERT_TRUE(run.read_until(burst_begin, 10000, start));
    ASSERT_TRUE(run.read_until("\033[?25h", 10000, run.seen.find(burst_begin, start)));
    ASSERT_NE(run.seen.find("POPUP R25C80.", start), std::string::npos);
    // Held: nothing more comes while the pop-up waits.
    size_t size = run.seen.size();
    while (run.read_some(300)) {
    }
    EXPECT_EQ(run.seen.size(), size);
    run.send("q");
    ASSERT_TRUE(run.read_until("DONE", 60000, start));
    std::string relayed = without_bursts(run.seen.substr(start));
    relayed = relayed.substr(0, relayed.find("DONE"));
    EXPECT_EQ(relayed.size(), data.size());
    EXPECT_TRUE(relayed == data);
    unlink(file.c_str());
}

TEST(ResidentHost, KeysOfThePopUpAndAfterItReachTheInnerProgramInOrder)
{
    std::string file = temp_path("keys");
    HostRun run;
    run.start({"/bin/sh", "-c", "stty raw -echo -iexten; echo READY; head -c 5 > " + file + "; echo DONE"},
              test_pop_up);
    ASSERT_TRUE(run.read_until("READY"));
    run.send("x\033[109;6uyz\r");
    ASSERT_TRUE(run.read_until("DONE"));
    // The pop-up took "y" and typed "y!" ahead of the "z" typed after it.
    EXPECT_EQ(read_file(file), "xy!z\r");
    unlink(file.c_str());
}

TEST(ResidentHost, ResizeDuringAPopUp)
{
    HostRun run;
    run.start({"/bin/sh", "-c", "stty raw -echo -iexten; echo READY; head -c 2 >/dev/null; stty size; "
                                "head -c 2 >/dev/null; echo DONE"},
              test_pop_up);
    ASSERT_TRUE(run.read_until("READY"));
    run.send("\033[109;6u");
    ASSERT_TRUE(run.read_until("POPUP R25C80."));
    winsize ws{};
    ws.ws_row = 30;
    ws.ws_col = 100;
    ioctl(run.master, TIOCSWINSZ, &ws);
    usleep(500000);
    run.send("\033"); // the pop-up types Esc and "!"
    size_t after = run.seen.size();
    ASSERT_TRUE(run.read_until("30 100", 10000, after));
    run.send("\033[109;6u");
    ASSERT_TRUE(run.read_until("POPUP R30C100.", 10000, after));
    run.send("q"); // the pop-up types "q!"
    ASSERT_TRUE(run.read_until("DONE", 10000, after));
    EXPECT_EQ(run.wait_exit(), 0);
}

TEST(ResidentHost, RemovedThroughTheControlSocketThenAPlainRelay)
{
    std::string socket_path = temp_path("sock");
    int listen_fd = control_listen(socket_path);
    ASSERT_GE(listen_fd, 0);
    std::string file = temp_path("removed");
    HostRun run;
    run.start({"/bin/sh", "-c", "stty raw -echo -iexten; echo READY; head -c 9 > " + file + "; echo DONE"},
              test_pop_up, socket_path, listen_fd);
    ASSERT_TRUE(run.read_until("READY"));
    std::string reply;
    ASSERT_TRUE(control_ask(socket_path, control_request_id, reply, 2000));
    EXPECT_EQ(reply, "corbisal");
    ASSERT_TRUE(control_ask(socket_path, control_request_remove, reply, 2000));
    EXPECT_EQ(reply, "0");
    EXPECT_FALSE(control_ask(socket_path, control_request_id, reply, 500));
    EXPECT_NE(access(socket_path.c_str(), F_OK), 0);
    // The host's key reports are off; the hot key reaches the inner program unchanged.
    ASSERT_TRUE(run.read_until("\033[>4m\033[<u"));
    run.send("\033[109;6ua");
    ASSERT_TRUE(run.read_until("DONE"));
    EXPECT_EQ(read_file(file), "\033[109;6ua");
    EXPECT_EQ(run.seen.find("POPUP"), std::string::npos);
    unlink(file.c_str());
}

// A hot key while the inner program is in the middle of a control
// sequence: the box is drawn after the sequence ends, not inside it.
TEST(ResidentHost, ThePopUpDrawsOnlyBetweenSequences)
{
    HostRun run;
    run.start({"/bin/sh", "-c", "stty raw -echo -iexten; printf 'READY\\033[3'; sleep 0.1; printf '1mRED'; "
                                "head -c 2 >/dev/null; echo DONE"},
              test_pop_up);
    ASSERT_TRUE(run.read_until("READY\033[3"));
    run.send("\033[109;6u");
    ASSERT_TRUE(run.read_until("POPUP"));
    run.send("q");
    ASSERT_TRUE(run.read_until("DONE"));
    EXPECT_NE(run.seen.find("READY\033[31m"), std::string::npos);
    EXPECT_LT(run.seen.find("READY\033[31m"), run.seen.find(burst_begin));
}

// Esc and a key typed quickly after it, while the pop-up waits: the pop-up
// gets Esc, the key goes on to the inner program.
TEST(ResidentHost, EscThenAKeyInThePopUpLosesNeither)
{
    std::string file = temp_path("esc");
    HostRun run;
    run.start({"/bin/sh", "-c", "stty raw -echo -iexten; echo READY; head -c 3 > " + file + "; echo DONE"},
              test_pop_up);
    ASSERT_TRUE(run.read_until("READY"));
    run.send("\033[109;6u");
    ASSERT_TRUE(run.read_until("POPUP"));
    run.send("\033x");
    ASSERT_TRUE(run.read_until("DONE"));
    EXPECT_EQ(read_file(file), "\033!x"); // the pop-up types "!" after the key it got
    unlink(file.c_str());
}

// Connections that never send a request hold up neither the keys nor the
// requests of others.
TEST(ResidentHost, IdleControlConnectionsHoldNothingUp)
{
    std::string socket_path = temp_path("idle");
    int listen_fd = control_listen(socket_path);
    ASSERT_GE(listen_fd, 0);
    HostRun run;
    run.start({"/bin/sh", "-c", "stty raw -echo -iexten; echo READY; head -c 1; echo DONE"}, test_pop_up,
              socket_path, listen_fd);
    ASSERT_TRUE(run.read_until("READY"));
    std::vector<int> idle;
    for (int i = 0; i < 20; ++i) {
        int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, socket_path.c_str());
        ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        idle.push_back(fd);
    }
    std::string reply;
    EXPECT_TRUE(control_ask(socket_path, control_request_id, reply, 1000));
    EXPECT_EQ(reply, "corbisal");
    size_t after = run.seen.size();
    run.send("k");
    EXPECT_TRUE(run.read_until("kDONE", 1000, after));
    for (int fd : idle)
        close(fd);
}

TEST(ResidentHost, InnerProgramKeyModesPassThroughAndHostModesAreKept)
{
    std::string file = temp_path("modes");
    HostRun run;
    run.start({"/bin/sh", "-c", "stty raw -echo -iexten; printf '\\033[>4;2mREADY'; head -c 8 > " + file +
                                    "; printf '\\033[>4mSTEP'; head -c 1 >> " + file + "; echo DONE"},
              test_pop_up);
    ASSERT_TRUE(run.read_until("READY"));
    run.send("\033[97;5u"); // the inner program asked for the reports: passed as they are
    run.send("\033");       // a lone Esc, after the wait
    ASSERT_TRUE(run.read_until("STEP"));
    // The inner program turned modifyOtherKeys off: the host turns its own back on.
    ASSERT_TRUE(run.read_until("STEP\033[>4;2m"));
    run.send("\033[97;5u"); // now Ctrl+A in legacy bytes
    ASSERT_TRUE(run.read_until("DONE"));
    EXPECT_EQ(read_file(file), std::string("\033[97;5u\033\001"));
    unlink(file.c_str());
}

TEST(ResidentHost, ScreenTooSmallRefusesWithTwoBells)
{
    HostRun run;
    run.start({"/bin/sh", "-c", "stty raw -echo -iexten; echo READY; head -c 1 >/dev/null; echo DONE"},
              test_pop_up);
    ASSERT_TRUE(run.read_until("READY"));
    winsize ws{};
    ws.ws_row = 12;
    ws.ws_col = 80;
    ioctl(run.master, TIOCSWINSZ, &ws);
    usleep(100000);
    size_t after = run.seen.size();
    run.send("\033[109;6u");
    ASSERT_TRUE(run.read_until("\a\a", 10000, after));
    run.send("k"); // no pop-up waits for it: it goes to the inner program
    ASSERT_TRUE(run.read_until("DONE", 10000, after));
    EXPECT_EQ(run.seen.find("POPUP"), std::string::npos);
}

struct WayOut {
    const char* name;
    int signal; // 0: the shell ends by itself
    int status; // the host's exit status; -1: any, as long as it ends
};

class TerminalRestored : public ::testing::TestWithParam<WayOut> {};

TEST_P(TerminalRestored, OnEveryWayOut)
{
    const WayOut& way = GetParam();
    HostRun run;
    std::string script = way.signal ? "echo READY; exec sleep 30" : "echo READY; read x; exit 3";
    run.start({"/bin/sh", "-c", script});
    termios before = run.initial;
    ASSERT_TRUE(run.read_until("READY"));
    termios during{};
    tcgetattr(run.master, &during);
    EXPECT_EQ(during.c_lflag & ICANON, 0u); // raw while the host runs
    if (way.signal)
        kill(run.pid, way.signal);
    else
        run.send("\r");
    int status = run.wait_exit();
    EXPECT_NE(status, -1) << "the host did not end";
    if (way.status >= 0) {
        EXPECT_EQ(status, way.status);
    }
    termios after{};
    ASSERT_EQ(tcgetattr(run.master, &after), 0);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_oflag, before.c_oflag);
    size_t on = run.seen.rfind("\033[>4;2m\033[>1u");
    size_t off = run.seen.rfind("\033[>4m\033[<u");
    ASSERT_NE(on, std::string::npos);
    ASSERT_NE(off, std::string::npos);
    EXPECT_GT(off, on);
}

INSTANTIATE_TEST_SUITE_P(Ways, TerminalRestored,
                         ::testing::Values(WayOut{"ShellExit", 0, 3}, WayOut{"Hangup", SIGHUP, 129},
                                           WayOut{"Terminate", SIGTERM, 129},
                                           WayOut{"Interrupt", SIGINT, 129},
                                           WayOut{"Fault", SIGSEGV, -1} /* ends as the fault's own handler says */),
                         [](const ::testing::TestParamInfo<WayOut> &info) { return info.param.name; });

} // namespace
