#!/usr/bin/env bash
# Start-up of the calculator with the shared C++ runtime: `corbisal 1` timed
# side by side with /bin/true in one run of hyperfine, so that both see the
# same machine.
# Target: corbisal 1 within 1.5 times /bin/true (mean of each).
# Usage: CORBISAL=path bench/startup_process.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
CORBISAL=${CORBISAL:-build-bench/calc/corbisal}
[ -x "$CORBISAL" ] || { echo "startup_process: build $CORBISAL first (scripts/bench.sh)" >&2; exit 1; }
runs="${1:-2000}"
command -v hyperfine >/dev/null || { echo "startup_process: needs hyperfine (scripts/setup.sh --bench)" >&2; exit 1; }
json="$(mktemp)"
trap 'rm -f "$json"' EXIT
hyperfine -N --warmup 100 --runs "$runs" --export-json "$json" /bin/true "$CORBISAL 1"
python3 - "$json" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
true, corbisal = (r["mean"] for r in results)
ratio = corbisal / true
print(f"corbisal 1: {corbisal * 1e3:.3f} ms, /bin/true: {true * 1e3:.3f} ms, "
      f"ratio {ratio:.2f} (target at most 1.5): {'met' if ratio <= 1.5 else 'NOT MET'}")
PY
