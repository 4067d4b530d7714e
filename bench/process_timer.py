#!/usr/bin/env python3
"""Median wall times of whole runs of commands, in milliseconds, side by side.

Usage: process_timer.py RUNS [--pty] COMMAND [ARGS...] [::: [--pty] COMMAND [ARGS...]]...

Each command runs RUNS times, the commands taking turns (one run of each,
then again), so that a change in the machine's load falls on all of them
alike; one median is printed for each command, on one line. Each run is
started with posix_spawn (no shell) and waited for; standard output and error
go to /dev/null, standard input is /dev/null or, with --pty, the slave side of
a new pseudo-terminal, so that the command sees a terminal. Only the spawn
and the wait are timed. A run that fails ends the measurement."""
import os
import pty
import sys
import time


def one_run(argv, use_pty):
    null = os.open(os.devnull, os.O_RDWR)
    master = slave = None
    actions = [(os.POSIX_SPAWN_DUP2, null, 1), (os.POSIX_SPAWN_DUP2, null, 2)]
    if use_pty:
        master, slave = pty.openpty()
        actions.insert(0, (os.POSIX_SPAWN_DUP2, slave, 0))
    else:
        actions.insert(0, (os.POSIX_SPAWN_DUP2, null, 0))
    t0 = time.perf_counter()
    pid = os.posix_spawnp(argv[0], argv, os.environ, file_actions=actions)
    _, status = os.waitpid(pid, 0)
    t1 = time.perf_counter()
    for fd in (null, master, slave):
        if fd is not None:
            os.close(fd)
    code = os.waitstatus_to_exitcode(status)
    if code != 0:
        sys.exit(f"{' '.join(argv)} ended with status {code}")
    return (t1 - t0) * 1000


def commands(words):
    spec, current = [], []
    for w in words + [":::"]:
        if w == ":::":
            use_pty = bool(current) and current[0] == "--pty"
            spec.append((current[1:] if use_pty else current, use_pty))
            current = []
        else:
            current.append(w)
    return spec


def main():
    runs = int(sys.argv[1])
    spec = commands(sys.argv[2:])
    for argv, use_pty in spec:
        one_run(argv, use_pty)  # warm the page cache
    times = [[] for _ in spec]
    for _ in range(runs):
        for i, (argv, use_pty) in enumerate(spec):
            times[i].append(one_run(argv, use_pty))
    print(" ".join(f"{sorted(t)[(runs - 1) // 2]:.2f}" for t in times))


main()
