// The resident host's speed: from the hot key's last byte to the pop-up box
// fully written on the outer terminal, and the relay's throughput against a
// program writing straight to a plain pseudo-terminal.
#include "calc/expr/error_report.h"
#include "calc/resident/popup.h"
#include "platform/terminal/pty_spawn.h"
#include "platform/terminal/resident_host.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t relay_bytes = 64u << 20;
constexpr char box_written[] = "\033[?25h"; // the end of a drawing burst

// The host with the real pop-up in a child process, on a pseudo-terminal
// whose master side this process reads as the outer terminal.
struct Host {
    int master = -1;
    pid_t pid = -1;
    std::string seen;

    explicit Host(const std::string &script)
    {
        winsize ws{};
        ws.ws_row = 25;
        ws.ws_col = 80;
        int slave;
        if (openpty(&master, &slave, nullptr, nullptr, &ws) != 0)
            std::abort();
        pid = fork();
        if (pid == 0) {
            close(master);
            setsid();
            ioctl(slave, TIOCSCTTY, 0);
            error_hook = calculator_error_hook;
            set_report_display(show_report_lines);
            clear_exit_on_report();
            HostOptions options;
            options.in_fd = options.out_fd = slave;
            options.command = {"/bin/sh", "-c", script};
            options.pop_up = pop_up;
            options.resident_id = "corbisal";
            host_run(options);
            _exit(99);
        }
        close(slave);
    }
    ~Host()
    {
        kill(pid, SIGTERM);
        drain(200);
        waitpid(pid, nullptr, 0);
        close(master);
    }
    // Reads until the text appears after position from; answers the cursor query.
    bool read_until(const std::string &text, size_t from = 0, int timeout_ms = 5000)
    {
        auto end = Clock::now() + std::chrono::milliseconds(timeout_ms);
        char buffer[65536];
        while (seen.find(text, from) == std::string::npos) {
            pollfd p{master, POLLIN, 0};
            if (Clock::now() > end || poll(&p, 1, 100) < 0)
                return false;
            if (!(p.revents & POLLIN))
                continue;
            ssize_t n = read(master, buffer, sizeof buffer);
            if (n <= 0)
                return false;
            seen.append(buffer, static_cast<size_t>(n));
            if (seen.find("\033[6n") != std::string::npos && seen.find("\033[6n") + 4 == seen.size())
                send("\033[1;1R");
        }
        return true;
    }
    void drain(int timeout_ms)
    {
        char buffer[65536];
        pollfd p{master, POLLIN, 0};
        while (poll(&p, 1, timeout_ms) > 0 && read(master, buffer, sizeof buffer) > 0) {
        }
    }
    void send(const std::string &bytes)
    {
        if (write(master, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            std::abort();
    }
};

void BM_PopUpBoxAfterHotKey(benchmark::State &state)
{
    Host host("stty raw -echo; printf 'READY\\r\\n$ 2pow3.6+exp(lfact(5))/2.8+cos(3.3-2*ln4)'; cat >/dev/null");
    if (!host.read_until("READY")) {
        state.SkipWithError("the host did not start");
        return;
    }
    host.read_until("ln4)");
    for (auto _ : state) {
        size_t from = host.seen.size();
        host.send("\033[109;6u");
        auto start = Clock::now();
        if (!host.read_until(box_written, from)) {
            state.SkipWithError("no box");
            return;
        }
        auto elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(elapsed);
        from = host.seen.size();
        host.send("\033[27u"); // Esc in the kitty form: no wait for more bytes
        host.read_until(box_written, from);
    }
}
BENCHMARK(BM_PopUpBoxAfterHotKey)->UseManualTime()->Unit(benchmark::kMillisecond);

// The text the relay benchmarks cat, in a folder of its own under the
// temporary folder; both are removed when the benchmarks end.
class RelayFile {
public:
    RelayFile()
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/resident_bench.XXXXXX";
        if (!mkdtemp(folder.data())) {
            std::perror("resident_bench: mkdtemp");
            std::exit(1);
        }
        folder_ = folder;
        path_ = folder + "/relay.txt";
        std::ofstream out(path_, std::ios::binary);
        std::string line = "The quick brown fox jumps over the lazy dog 0123456789 ========\n";
        for (size_t n = 0; n < relay_bytes; n += line.size())
            out << line;
        if (!out.flush()) {
            std::fprintf(stderr, "resident_bench: cannot write %s\n", path_.c_str());
            remove_all();
            std::exit(1);
        }
    }
    ~RelayFile() { remove_all(); }
    RelayFile(const RelayFile&) = delete;
    RelayFile& operator=(const RelayFile&) = delete;
    const std::string& path() const { return path_; }

private:
    void remove_all()
    {
        unlink(path_.c_str());
        rmdir(folder_.c_str());
    }
    std::string folder_, path_;
};

std::string relay_file()
{
    static const RelayFile file;
    return file.path();
}

// Reads a pseudo-terminal master until its writers are gone; the byte count.
size_t read_to_end(int master)
{
    size_t total = 0;
    char buffer[65536];
    for (;;) {
        ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0)
            return total;
        total += static_cast<size_t>(n);
    }
}

void BM_CatThroughPlainPty(benchmark::State &state)
{
    std::string file = relay_file();
    size_t bytes = 0;
    for (auto _ : state) {
        PtyChild child;
        if (!pty_spawn({"cat", file}, nullptr, 25, 80, {}, child)) {
            state.SkipWithError("no pty");
            return;
        }
        bytes += read_to_end(child.master);
        waitpid(child.pid, nullptr, 0);
        close(child.master);
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_CatThroughPlainPty)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CatThroughResidentHost(benchmark::State &state)
{
    std::string file = relay_file();
    size_t bytes = 0;
    for (auto _ : state) {
        Host host("cat " + file);
        host.read_until("\033[6n");
        bytes += read_to_end(host.master);
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_CatThroughResidentHost)->Unit(benchmark::kMillisecond)->UseRealTime();

double seconds_of(const std::function<void()> &run)
{
    auto start = Clock::now();
    run();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The relay's throughput as a share of the plain pseudo-terminal's, each
// pair measured one right after the other so that the load of the machine
// weighs on both alike (target: at least 0.6).
void BM_RelayShareOfPlainPty(benchmark::State &state)
{
    std::string file = relay_file();
    double plain = 0, relayed = 0;
    for (auto _ : state) {
        plain += seconds_of([&] {
            PtyChild child;
            if (!pty_spawn({"cat", file}, nullptr, 25, 80, {}, child))
                std::abort();
            read_to_end(child.master);
            waitpid(child.pid, nullptr, 0);
            close(child.master);
        });
        relayed += seconds_of([&] {
            Host host("cat " + file);
            host.read_until("\033[6n");
            read_to_end(host.master);
        });
    }
    state.counters["share"] = plain / relayed;
    if (plain / relayed < 0.6)
        std::fprintf(stderr, "MISSED: the relay's throughput is %.2f of the plain pseudo-terminal's (target at least 0.6)\n",
                     plain / relayed);
}
BENCHMARK(BM_RelayShareOfPlainPty)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(6);

} // namespace
