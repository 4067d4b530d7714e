#!/usr/bin/env bash
# Installs what is needed, builds the normal and the sanitized flavours, and
# runs every test of both.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --test

werror=()
if [ -n "${CI:-}" ]; then
  werror=(-DSUITE_WERROR=ON)
fi

bash scripts/build.sh build "${werror[@]}" -DBUILD_TESTING=ON -DSUITE_BENCH=OFF
bash scripts/build.sh build-asan "${werror[@]}" -DBUILD_TESTING=ON -DSUITE_BENCH=OFF -DSUITE_SANITIZE=ON

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
jobs=$(nproc)
status=0
echo "== sanitized build"
ctest --test-dir build-asan --output-on-failure -j "$jobs" </dev/null || status=1
echo "== normal build"
ctest --test-dir build --output-on-failure -j "$jobs" </dev/null || status=1
exit $status
