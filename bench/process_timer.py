#!/usr/bin/env python3
"""Median wall times of whole runs of commands, in milliseconds, side by side.

Usage: process_timer.py RUNS [--cpu] [OPTION] COMMAND [ARGS...] [::: [OPTION] COMMAND [ARGS...]]...

Each command runs RUNS times, the commands taking turns (one run of each, in
an order shuffled for each round, then again), so that a change in the
machine's load falls on all of them alike; one median is printed for each
command, on one line. Each run is started with posix_spawn (no shell) and
waited for; standard input is /dev/null and standard output and error go to
/dev/null, or with --out=FILE standard output to FILE, created or truncated
as by "> FILE". With --pty the command runs in a terminal instead: standard
input, output and error are the slave side of a new pseudo-terminal of 80 x
24 cells of 8 x 16 pixels, TERM is xterm-256color, and this side plays the
terminal: it reads all the command writes and answers the questions every
terminal answers (device attributes, cursor position, cell and text area
sizes), as soon as they come; the others get no answer, as from a terminal
that has none. The spawn, the run and the wait are timed. With --cpu a
second line gives the median processor time (user and system) of each
command: on a loaded machine it shows the work done apart from the waiting
for a processor. A run that fails ends the measurement."""
import fcntl
import os
import pty
import random
import re
import select
import struct
import sys
import termios
import time

ROWS, COLUMNS, CELL_WIDTH, CELL_HEIGHT = 24, 80, 8, 16

# Control sequences a terminal answers, by their parameters and final byte.
ANSWERS = {
    ("", "c"): "\033[?62;22c",            # primary device attributes: a VT220 with colour
    ("0", "c"): "\033[?62;22c",
    (">", "c"): "\033[>41;380;0c",        # secondary device attributes
    (">0", "c"): "\033[>41;380;0c",
    ("6", "n"): "\033[1;1R",              # cursor position
    ("14", "t"): f"\033[4;{ROWS * CELL_HEIGHT};{COLUMNS * CELL_WIDTH}t",  # text area in pixels
    ("16", "t"): f"\033[6;{CELL_HEIGHT};{CELL_WIDTH}t",                   # a cell in pixels
    ("18", "t"): f"\033[8;{ROWS};{COLUMNS}t",                             # text area in cells
}
CSI = re.compile(rb"\033\[([0-9;?>=<]*)[ -/]*([@-~])")


def answers(pending):
    """The answers to the questions in pending (bytes), and what is left of
    it that may be the start of a question cut off by the read."""
    out = []
    for m in CSI.finditer(pending):
        reply = ANSWERS.get((m.group(1).decode(), m.group(2).decode()))
        if reply:
            out.append(reply.encode())
    tail = pending[pending.rfind(b"\033"):] if b"\033" in pending[-32:] else b""
    if tail and CSI.match(tail):
        tail = b""
    return b"".join(out), tail


def play_terminal(master, pid):
    """Reads the command's output and answers its questions until it ends;
    its exit status."""
    pending = b""
    while True:
        ready, _, _ = select.select([master], [], [], 0.05)
        if ready:
            try:
                data = os.read(master, 65536)
            except OSError:  # EIO: the last holder of the slave side is gone
                data = b""
            if not data:
                return os.wait4(pid, 0)[1:]
            reply, pending = answers(pending + data)
            if reply:
                os.write(master, reply)
            continue
        done, status, usage = os.wait4(pid, os.WNOHANG)
        if done:
            return status, usage


def one_run(argv, option):
    use_pty = option == "--pty"
    null = os.open(os.devnull, os.O_RDWR)
    master = slave = None
    env = os.environ
    if use_pty:
        master, slave = pty.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ,
                    struct.pack("HHHH", ROWS, COLUMNS, COLUMNS * CELL_WIDTH, ROWS * CELL_HEIGHT))
        # A session of its own, whose controlling terminal the slave becomes
        # as it is opened.
        actions = [(os.POSIX_SPAWN_OPEN, 0, os.ttyname(slave), os.O_RDWR, 0),
                   (os.POSIX_SPAWN_DUP2, 0, 1), (os.POSIX_SPAWN_DUP2, 0, 2)]
        env = dict(os.environ, TERM="xterm-256color")
        for name in ("TERM_PROGRAM", "TERM_PROGRAM_VERSION", "TMUX", "STY", "VTE_VERSION", "KITTY_WINDOW_ID"):
            env.pop(name, None)
    else:
        actions = [(os.POSIX_SPAWN_DUP2, null, fd) for fd in (0, 1, 2)]
        if option.startswith("--out="):
            actions[1] = (os.POSIX_SPAWN_OPEN, 1, option[len("--out="):], os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
    t0 = time.perf_counter()
    pid = os.posix_spawnp(argv[0], argv, env, file_actions=actions, setsid=use_pty)
    if use_pty:
        os.close(slave)
        slave = None
        status, usage = play_terminal(master, pid)
    else:
        _, status, usage = os.wait4(pid, 0)
    t1 = time.perf_counter()
    for fd in (null, master, slave):
        if fd is not None:
            os.close(fd)
    code = os.waitstatus_to_exitcode(status)
    if code != 0:
        sys.exit(f"{' '.join(argv)} ended with status {code}")
    return (t1 - t0) * 1000, (usage.ru_utime + usage.ru_stime) * 1000


def commands(words):
    """The commands between the ::: marks, each with its option or ""."""
    spec, current = [], []
    for w in words + [":::"]:
        if w == ":::":
            option = current[0] if current and (current[0] == "--pty" or current[0].startswith("--out=")) else ""
            spec.append((current[1:] if option else current, option))
            current = []
        else:
            current.append(w)
    return spec


def main():
    runs = int(sys.argv[1])
    cpu = len(sys.argv) > 2 and sys.argv[2] == "--cpu"
    spec = commands(sys.argv[3 if cpu else 2:])
    for argv, option in spec:
        one_run(argv, option)  # warm the page cache
    times = [[] for _ in spec]
    cpu_times = [[] for _ in spec]
    # Each round takes the commands in an order of its own (the same orders at
    # every call): a command always run after a long one would pay for what
    # that one left behind (caches, idle processors), in every run.
    order = list(range(len(spec)))
    shuffle = random.Random(1)
    for _ in range(runs):
        shuffle.shuffle(order)
        for i in order:
            argv, option = spec[i]
            wall, processor = one_run(argv, option)
            times[i].append(wall)
            cpu_times[i].append(processor)
    print(" ".join(f"{sorted(t)[(runs - 1) // 2]:.3f}" for t in times))
    if cpu:
        print(" ".join(f"{sorted(t)[(runs - 1) // 2]:.3f}" for t in cpu_times))


main()
