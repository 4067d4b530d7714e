#!/usr/bin/env bash
# The calculator reading calculations from a pipe: 10,000 lines (the help's
# and the examples' calculations, in turn) piped through corbisal, timed
# against cat of the same lines. Each run reads the lines from a file on its
# standard input and writes into a pipe that is drained; the two commands
# run in pairs, so that a change in the machine's load falls on both alike,
# and the figure is the median of the ratios of the pairs.
# Target: corbisal within 4 times cat. Status 1 when it is missed, the miss
# on a line with MISSED.
# Usage: CORBISAL=path bench/calc_pipe.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
CORBISAL=${CORBISAL:-build-bench/calc/corbisal}
[ -x "$CORBISAL" ] || { echo "calc_pipe: build $CORBISAL first (scripts/bench.sh)" >&2; exit 1; }
runs="${1:-101}"
lines="$(mktemp)"
trap 'rm -f "$lines"' EXIT
calculations=('3+4*5.76-sin(4)' '6pow3' '2pow(1/2)' 'cos0.5' '2*arcsin(1)' 'ln(3/4)' 'exp(0-2)' 'lfact(4)'
    '2pow3.6+exp(lfact(5))/2.8+cos(3.3-2*ln4)')
for ((i = 0; i < 10000; i++)); do
    printf '%s\n' "${calculations[i % ${#calculations[@]}]}"
done >"$lines"
# Every answer must come out, or the time says nothing.
answers=$("$CORBISAL" <"$lines" | wc -l)
[ "$answers" -eq 10000 ] || { echo "calc_pipe: $answers answers for 10000 lines" >&2; exit 1; }

python3 - "$runs" "$lines" "$(realpath "$CORBISAL")" "$(command -v cat)" <<'PY'
import os, statistics, sys, time
runs, path, corbisal, cat = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]

def one_run(program):
    source = os.open(path, os.O_RDONLY)
    read_end, write_end = os.pipe()
    start = time.perf_counter()
    pid = os.posix_spawn(program, [program], os.environ,
                         file_actions=[(os.POSIX_SPAWN_DUP2, source, 0), (os.POSIX_SPAWN_DUP2, write_end, 1)])
    os.close(write_end)
    while os.read(read_end, 1 << 16):
        pass
    _, status = os.waitpid(pid, 0)
    elapsed = time.perf_counter() - start
    os.close(read_end)
    os.close(source)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"calc_pipe: {program} ended with status {os.waitstatus_to_exitcode(status)}")
    return elapsed * 1000

for program in (corbisal, cat):
    one_run(program)  # page cache and dynamic loader warmed
pairs = [(one_run(corbisal), one_run(cat)) for _ in range(runs)]
ratio = statistics.median(a / b for a, b in pairs)
met = ratio <= 4.0
print(f"10,000 piped calculations (median of {runs} pairs): corbisal "
      f"{statistics.median(a for a, _ in pairs):.2f} ms, cat {statistics.median(b for _, b in pairs):.2f} ms, "
      f"ratio {ratio:.2f} (target at most 4): {'met' if met else 'MISSED'}")
sys.exit(0 if met else 1)
PY
