#!/usr/bin/env bash
# The largest table's redraws (BM_LargestTableRedraw: line graphs and 3d bars)
# timed side by side against the tree at BASE, the commit before the short
# path for solid lines inside the clip box (2dffdd4 unless given). The same
# benchmark source is built in both trees, in Release; the two executables
# take turns, ROUNDS times, and each side keeps its fastest time, so that the
# load of the machine falls on both alike. Target: the 2000 x 100 line graph
# and 3d bar chart at most 0.6 of BASE's time. Status 1 when one is missed.
# Usage: bench/redraw_vs_base.sh [BASE] [ROUNDS]    (BUILD_DIR: a Release build
# of this tree to use; otherwise one is made)
set -euo pipefail
cd "$(dirname "$0")/.."
base="${1:-2dffdd4}"
rounds="${2:-5}"
if ! git rev-parse --verify -q "$base^{commit}" >/dev/null; then
  echo "SKIPPED: commit $base is not in this clone"
  exit 0
fi
work="$(mktemp -d "${TMPDIR:-/tmp}/redraw-vs-base.XXXXXX")"
cleanup() {
  git worktree remove --force "$work/base" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
git worktree add -q --detach "$work/base" "$base"
cp bench/render_bench.cpp "$work/base/bench/render_bench.cpp"
build() {  # build SOURCE DIR: render_bench of SOURCE, in Release
  cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSUITE_BENCH=ON >/dev/null
  cmake --build "$2" --target render_bench -j "$(nproc)" >/dev/null
}
build "$work/base" "$work/base-build"
if [ -n "${BUILD_DIR:-}" ] && [ -x "$BUILD_DIR/bench/render_bench" ]; then
  new="$BUILD_DIR/bench/render_bench"
else
  build . "$work/new-build"
  new="$work/new-build/bench/render_bench"
fi
python3 - "$work/base-build/bench/render_bench" "$new" "$rounds" "$base" <<'PY'
import json, subprocess, sys
base, new, rounds, commit = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
times = {}
for _ in range(rounds):
    for side, exe in (("base", base), ("new", new)):
        out = subprocess.run([exe, "--benchmark_filter=BM_LargestTableRedraw", "--benchmark_min_time=0.2",
                              "--benchmark_format=json"], check=True, capture_output=True, text=True).stdout
        for b in json.loads(out)["benchmarks"]:
            times.setdefault((b["name"], b.get("label", "")), {}).setdefault(side, []).append(b["real_time"])
targets = {"GRC L", "GRC V 3d"}     # the 2000 x 100 line graph and 3d bar chart
missed = False
print(f"{'2000 x 100 redraw':18} {commit:>10} {'now':>10}  ratio")
for (name, label), t in times.items():
    ratio = min(t["new"]) / min(t["base"])
    verdict = ""
    if label in targets:
        verdict = "ok (target 0.6)" if ratio <= 0.6 else "MISSED (target 0.6)"
        missed |= ratio > 0.6
    print(f"{label:18} {min(t['base']):8.2f}ms {min(t['new']):8.2f}ms  {ratio:5.2f}  {verdict}")
sys.exit(1 if missed else 0)
PY
