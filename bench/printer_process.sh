#!/usr/bin/env bash
# Times TASSELIN as a whole process, output on disk, and checks its targets:
# within 1.5 times a cat of as many bytes at 4096 x 4096 and 16384 x 16384 in
# every layout (the median of the ratios of runs taken in pairs); faster than
# netpbm's pbmtoepson on a 640 x 480 chart and at least 2 times faster on a
# 1024 x 768 one; peak memory the bitmap plus a constant. (Twice as fast on
# the 640 x 480 chart would be below the start-up of an empty C++ program
# linked as ours are, the floor kept while the shared C++ runtime stays: that
# chart's start-up target, against the empty program, is in
# startup_process.sh.) Exits 1 when a target is missed,
# each miss on a line of its own with MISSED. Usage: bench/printer_process.sh
# [TASSELIN] (default $TASSELIN, else build-bench/printer/tasselin, built when
# missing).
set -euo pipefail
cd "$(dirname "$0")/.."
tasselin="${1:-${TASSELIN:-build-bench/printer/tasselin}}"
if [ ! -x "$tasselin" ]; then
  bash scripts/build.sh build-bench -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
command -v pbmtoepson >/dev/null || { echo "needs netpbm (pbmtoepson)"; exit 1; }
[ -x /usr/bin/time ] || { echo "needs GNU time (/usr/bin/time)"; exit 1; }
work="$(mktemp -d --tmpdir="${BENCH_DIR:-$PWD}" .printer-bench.XXXXXX)"
trap 'rm -rf "$work"' EXIT

PYTHONDONTWRITEBYTECODE=1 PYTHONPATH="$PWD/bench" python3 - "$tasselin" "$work" <<'PY'
import os, statistics, subprocess, sys, time
import bitmaps

tasselin, work = sys.argv[1], sys.argv[2]
CONSTANT_KB = 8 * 1024  # memory allowed beyond the bitmap
missed = []

def chart(w, h, seed):
    return bitmaps.chart(w, h, seed)

def write_msp(name, w, h, rows):
    return bitmaps.write_msp(os.path.join(work, name), w, h, rows)

def write_pbm(name, w, h, rows):
    return bitmaps.write_pbm(os.path.join(work, name), w, h, rows)

def spawn(argv, stdout):
    """One run with as little of our own overhead as possible: posix_spawn;
    a cat opens its output itself, truncating it, as after "cat ... > out" in
    a shell (ext4 then flushes the file when it is closed, as it does when
    tasselin renames its new file over the old one). Each command has an
    output of its own, which each run replaces: what a replaced file costs
    to drop depends on how it was written and how far its writing to disk
    has come, so neither side pays for the other's."""
    actions = [(os.POSIX_SPAWN_OPEN, 0, os.devnull, os.O_RDONLY, 0)]
    if stdout:
        actions.append((os.POSIX_SPAWN_OPEN, 1, stdout, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644))
    else:
        actions.append((os.POSIX_SPAWN_OPEN, 1, os.devnull, os.O_WRONLY, 0))
    t = time.perf_counter()
    pid = os.posix_spawnp(argv[0], argv, os.environ, file_actions=actions)
    _, status = os.waitpid(pid, 0)
    elapsed = time.perf_counter() - t
    if status != 0:
        raise SystemExit(f"{argv} failed")
    return elapsed

def median_ms(commands, rounds):
    """Runs the commands in turn, round after round, so that a change in the
    machine's load touches all of them alike: the median wall time of each,
    and the median of the first one's time over the second's in each round."""
    for argv, out in commands:
        spawn(argv, out)  # warm the cache
    times = [[] for _ in commands]
    for _ in range(rounds):
        for i, (argv, out) in enumerate(commands):
            times[i].append(spawn(argv, out))
    ratio = statistics.median(a / b for a, b in zip(times[0], times[1]))
    return [statistics.median(t) * 1000 for t in times] + [ratio]

def peak_kb(argv):
    r = subprocess.run(["/usr/bin/time", "-f", "%M"] + argv, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, check=True)
    return int(r.stderr.strip().splitlines()[-1])

def check(ok, text):
    print(("  ok      " if ok else "  MISSED  ") + text)
    if not ok:
        missed.append(text)

out = os.path.join(work, "tasselin.prn")    # tasselin's output, replaced by each of its runs
cat_out = os.path.join(work, "other.prn")  # the other command's
small_kb = peak_kb([tasselin, write_msp("small.msp", 8, 8, b"\xff" * 8), os.path.join(work, "small.prn")])
print(f"tasselin on an 8 x 8 picture peaks at {small_kb} KB")

layouts = (("upright", []), ("/P", ["/P"]), ("/P /D", ["/P", "/D"]), ("/H", ["/H"]), ("/H /D", ["/H", "/D"]))
for side, rounds in ((4096, 31), (16384, 15)):
    rows = chart(side, side, side)
    msp = write_msp(f"picture{side}.msp", side, side, rows)
    print(f"picture {side} x {side}: {len(rows) // 1024} KB bitmap; median of {rounds} interleaved runs")
    for name, opts in layouts:
        argv = [tasselin, msp, out] + opts
        spawn(argv, None)
        size = os.path.getsize(out)
        same = os.path.join(work, "same")
        with open(same, "wb") as f:
            f.write(os.urandom(size))
        ms, cat_ms, ratio = median_ms([(argv, None), (["cat", same], cat_out)], rounds)
        kb = peak_kb([tasselin, msp, os.path.join(work, "out2")] + opts)
        os.remove(same)
        print(f"tasselin {name:8} {ms:8.2f} ms  cat {cat_ms:8.2f} ms ({ratio:4.2f}x)  "
              f"{size} bytes  peak {kb} KB")
        check(ratio <= 1.5, f"{side}^2 {name}: within 1.5 times cat ({ratio:.2f}x)")
        check(kb - len(rows) // 1024 <= CONSTANT_KB,
              f"{side}^2 {name}: memory bitmap + {kb - len(rows) // 1024} KB")

for w, h, times in ((640, 480, 1), (1024, 768, 2)):
    rows = chart(w, h, w)
    msp = write_msp(f"chart{w}.msp", w, h, rows)
    pbm = write_pbm(f"chart{w}.pbm", w, h, rows)
    ms, pbm_ms, ratio = median_ms([([tasselin, msp, out], None), (["pbmtoepson", pbm], cat_out)], 201)
    print(f"chart {w} x {h}: tasselin {ms:6.3f} ms  pbmtoepson {pbm_ms:6.3f} ms ({1 / ratio:4.2f}x faster)")
    if times == 1:
        check(ratio < 1, f"{w} x {h}: faster than pbmtoepson ({1 / ratio:.2f}x)")
    else:
        check(ratio <= 1 / times, f"{w} x {h}: at least {times} times faster than pbmtoepson ({1 / ratio:.2f}x)")

if missed:
    print(f"{len(missed)} target(s) missed")
    sys.exit(1)
print("all TASSELIN targets met")
PY
