#!/usr/bin/env bash
# Times TASSELIN as a whole process on a 4096 x 4096 picture in each layout,
# against netpbm's pbmtoepson on the same picture and cat copying as many
# bytes, and reports peak memory. Usage: bench/printer_process.sh [TASSELIN]
# (default $TASSELIN, else build-bench/printer/tasselin, built when missing).
set -euo pipefail
cd "$(dirname "$0")/.."
tasselin="${1:-${TASSELIN:-build-bench/printer/tasselin}}"
if [ ! -x "$tasselin" ]; then
  bash scripts/build.sh build-bench -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
command -v pbmtoepson >/dev/null || { echo "needs netpbm (pbmtoepson)"; exit 1; }
[ -x /usr/bin/time ] || { echo "needs GNU time (/usr/bin/time)"; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

python3 - "$tasselin" "$work" <<'PY'
import os, random, statistics, struct, subprocess, sys, time

tasselin, work = sys.argv[1], sys.argv[2]
W = H = 4096
rnd = random.Random(4096)
# A chart-like picture: white paper, random strokes of ink, some noise.
rows = bytearray(b"\xff" * (W // 8 * H))
for _ in range(3000):
    y, x, n = rnd.randrange(H), rnd.randrange(W // 8), rnd.randrange(1, 64)
    for i in range(min(n, W // 8 - x)):
        rows[y * (W // 8) + x + i] = 0
for i in range(0, len(rows), 7):
    rows[i] = rnd.randrange(256)
words = [0x6144, 0x4D6E, W, H, 1, 1, 0, 0, 0, 0, 0, 0]
checksum = 0
for w in words:
    checksum ^= w
msp = os.path.join(work, "picture.msp")
with open(msp, "wb") as f:
    f.write(struct.pack("<16H", *(words + [checksum, 0, 0, 0])) + rows)
pbm = os.path.join(work, "picture.pbm")
with open(pbm, "wb") as f:  # PBM: 1 = black, the MSP's inverse
    f.write(b"P4\n%d %d\n" % (W, H) + bytes(b ^ 0xFF for b in rows))
out = os.path.join(work, "out")

def run(argv, stdin=None, stdout=None):
    with open(stdin or os.devnull, "rb") as i, open(stdout or os.devnull, "wb") as o:
        subprocess.run(argv, stdin=i, stdout=o, check=True)

def median_ms(commands, rounds=21):
    """Runs the commands in turn, round after round, so that a change in the
    machine's load touches all of them alike; median wall time of each."""
    for argv, kw in commands:
        run(argv, **kw)  # warm the cache
    times = [[] for _ in commands]
    for _ in range(rounds):
        for i, (argv, kw) in enumerate(commands):
            t = time.perf_counter()
            run(argv, **kw)
            times[i].append(time.perf_counter() - t)
    return [statistics.median(t) * 1000 for t in times]

def peak_kb(argv):
    r = subprocess.run(["/usr/bin/time", "-f", "%M"] + argv, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, check=True)
    return int(r.stderr.strip().splitlines()[-1])

print(f"picture {W} x {H}: {len(rows)} bitmap bytes; median of 21 interleaved runs")
run(["pbmtoepson", pbm], stdout=out)
print(f"pbmtoepson (upright): {os.path.getsize(out)} bytes, peak {peak_kb(['pbmtoepson', pbm])} KB")
for name, opts in (("upright", []), ("turned 8-dot /P", ["/P"]), ("turned 24-dot /H", ["/H"])):
    argv = [tasselin, msp, out] + opts
    run(argv)
    size = os.path.getsize(out)
    same = os.path.join(work, "same")
    with open(same, "wb") as f:
        f.write(os.urandom(size))
    ms, pbm_ms, cat_ms = median_ms([(argv, {}), (["pbmtoepson", pbm], {"stdout": out}),
                                    (["cat", same], {"stdout": out})])
    kb = peak_kb([tasselin, msp, os.path.join(work, "out2")] + opts)
    print(f"tasselin {name:17} {ms:7.2f} ms  peak {kb} KB  {size} bytes  "
          f"pbmtoepson {pbm_ms:6.2f} ms ({pbm_ms / ms:4.1f}x)  cat {cat_ms:5.2f} ms ({ms / cat_ms:4.2f}x)")
small = os.path.join(work, "small.msp")
with open(small, "wb") as f:
    f.write(struct.pack("<16H", 0x6144, 0x4D6E, 8, 8, 1, 1, 0, 0, 0, 0, 0, 0, 0x6144 ^ 0x4D6E, 0, 0, 0) + b"\xff" * 8)
print(f"bitmap {len(rows) // 1024} KB; tasselin on an 8 x 8 picture peaks at "
      f"{peak_kb([tasselin, small, os.path.join(work, 'out3')])} KB")
PY
