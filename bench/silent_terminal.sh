#!/usr/bin/env bash
# Start-up behind a terminal that never answers: the resident calculator
# (its shell ending at once) and a chart keystroke run that only quits, each
# on a pseudo-terminal that is read but never answers, for several TERM
# names. Median of RUNS runs each.
# Targets: where the names leave no doubt (dumb, unset, unknown, linux,
# xterm-kitty for the calculator) at most 100 ms, for nothing is asked;
# where they leave one (xterm-256color) at most 1100 ms, the one second the
# manual pages give for the wait and a little.
# Usage: CORBISAL=path PELTRANE=path bench/silent_terminal.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
CORBISAL=${CORBISAL:-build-bench/calc/corbisal}
PELTRANE=${PELTRANE:-build-bench/chart/peltrane}
for exe in "$CORBISAL" "$PELTRANE"; do
    [ -x "$exe" ] || { echo "silent_terminal: build $exe first (scripts/bench.sh)" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'TITLEG:Region\n1,2:1990\n3,4:1991\n' >"$work/sales.me"
printf 'q\n' >"$work/quit.txt"
python3 - "${1:-7}" "$(realpath "$CORBISAL")" "$(realpath "$PELTRANE")" "$work" <<'PY'
import fcntl, os, pty, select, sys, termios, time

runs, corbisal, peltrane, work = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
named = ("TMUX", "VTE_VERSION", "KITTY_WINDOW_ID", "TERM_PROGRAM", "WEZTERM_EXECUTABLE", "XTERM_VERSION",
         "KONSOLE_VERSION", "DISPLAY", "WAYLAND_DISPLAY", "CORBISAL_RESIDENT", "PELTRANE_MONITOR")

def one_run(argv, term):
    env = {k: v for k, v in os.environ.items() if k not in named}
    env.pop("TERM", None)
    if term is not None:
        env["TERM"] = term
    env["SHELL"] = "/bin/true"
    master, slave = pty.openpty()
    t0 = time.perf_counter()
    pid = os.fork()
    if pid == 0:
        os.setsid()
        os.close(master)
        fcntl.ioctl(slave, termios.TIOCSCTTY, 0)
        for fd in (0, 1, 2):
            os.dup2(slave, fd)
        os.chdir(work)
        os.execve(argv[0], argv, env)
    os.close(slave)
    while True:  # read, never answer
        if select.select([master], [], [], 0.002)[0]:
            try:
                os.read(master, 65536)
            except OSError:
                pass
        done, _ = os.waitpid(pid, os.WNOHANG)
        if done == pid:
            break
    t1 = time.perf_counter()
    os.close(master)
    return (t1 - t0) * 1000

cases = [([corbisal], term, limit) for term, limit in
         ((None, 100), ("dumb", 100), ("no-such-terminal", 100), ("linux", 100), ("xterm-kitty", 100),
          ("xterm-256color", 1100))]
cases += [([peltrane, "sales.me", "quit.txt"], term, limit) for term, limit in
          ((None, 100), ("dumb", 100), ("no-such-terminal", 100), ("linux", 100), ("xterm-256color", 1100))]
missed = []
for argv, term, limit in cases:
    times = sorted(one_run(argv, term) for _ in range(runs))
    median = times[(runs - 1) // 2]
    what = f"{os.path.basename(argv[0])} with TERM={term if term is not None else '(unset)'}"
    met = median <= limit
    print(f"{what}: {median:.1f} ms (target at most {limit} ms): {'met' if met else 'MISSED'}")
    if not met:
        missed.append(what)
if missed:
    print("silent_terminal: missed: " + "; ".join(missed))
    sys.exit(1)
PY
