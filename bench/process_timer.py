#!/usr/bin/env python3
"""Median wall time of whole runs of one command, in milliseconds.

Usage: process_timer.py RUNS [--pty] -- COMMAND [ARGS...]

Each run is started with posix_spawn (no shell, no fork of this process's
memory) and waited for; standard output and error go to /dev/null, standard
input is /dev/null or, with --pty, the slave side of a new pseudo-terminal,
so that the command sees a terminal. The time is taken around the spawn and
the wait only."""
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
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{argv[0]} ended with status {os.waitstatus_to_exitcode(status)}")
    return (t1 - t0) * 1000


def main():
    args = sys.argv[1:]
    runs = int(args.pop(0))
    use_pty = False
    if args and args[0] == "--pty":
        use_pty = True
        args.pop(0)
    if args and args[0] == "--":
        args.pop(0)
    one_run(args, use_pty)  # warm the page cache
    times = sorted(one_run(args, use_pty) for _ in range(runs))
    print(f"{times[(runs - 1) // 2]:.2f}")


main()
