#!/usr/bin/env bash
# The whole CI: installs what is needed; builds the normal and the sanitized
# flavours and runs every test of both; builds the optimised flavour a
# packager makes (Release, Debian's hardening flags) with warnings as errors;
# builds the fuzz targets with clang and the sanitizers and replays each on
# its corpus. The optimised build always treats warnings as errors; under
# CI (CI set) every build does.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --test --fuzz

werror=()
if [ -n "${CI:-}" ]; then
  werror=(-DSUITE_WERROR=ON)
fi
step() {
  echo "== $* ($(date +%T))"
}

step "normal build"
bash scripts/build.sh build "${werror[@]}" -DBUILD_TESTING=ON -DSUITE_BENCH=OFF
step "sanitized build"
bash scripts/build.sh build-asan "${werror[@]}" -DBUILD_TESTING=ON -DSUITE_BENCH=OFF -DSUITE_SANITIZE=ON
# Built, not run: the tests above run the same code. The programs alone,
# as a packager's build with BUILD_TESTING=OFF makes them.
step "optimised build, warnings as errors"
bash scripts/build.sh build-release -DSUITE_WERROR=ON -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DSUITE_BENCH=OFF

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
jobs=$(nproc)
status=0
step "sanitized build: tests"
# configure_e2e builds a tree of its own from the source and runs nothing of
# the tree under test: once, in the normal build, is enough.
ctest --test-dir build-asan --output-on-failure -j "$jobs" -E '^configure_e2e$' </dev/null || status=1
step "normal build: tests"
ctest --test-dir build --output-on-failure -j "$jobs" </dev/null || status=1
# Tests that skip themselves where a tool or locale is missing, but must run
# here, where setup.sh --test installs what they need.
for test in Writer.DecimalPointInAnyLocale; do
  result="$(ctest --test-dir build -R "^${test//./\\.}\$" </dev/null 2>&1)"
  grep -q "Passed" <<<"$result" || { echo "$test did not run: $result"; status=1; }
done
step "fuzz targets: replay of their corpora"
bash scripts/fuzz.sh 0 "${werror[@]}" || status=1
step "done"
exit $status
