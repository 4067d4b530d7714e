#!/usr/bin/env bash
# A packager's build: with BUILD_TESTING=OFF the configure finds neither
# GoogleTest nor Google Benchmark (both hidden from it), and the build makes
# the three programs and no test executable; a plain configure without
# GoogleTest works too.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
: "${SOURCE_DIR:?}"
need_tools cmake ninja
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

if ! cmake -S "$SOURCE_DIR" -B "$work/build" -G Ninja -DBUILD_TESTING=OFF \
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
    >"$work/configure.log" 2>&1; then
  cat "$work/configure.log"
  echo "FAIL: configure with BUILD_TESTING=OFF needs more than the run-time libraries"
  exit 1
fi
if grep -q -i -E 'gtest|gmock|benchmark' "$work/build/build.ninja"; then
  fail "the build names a test or benchmark library: $(grep -o -i -E '[^ ]*(gtest|gmock|benchmark)[^ ]*' "$work/build/build.ninja" | sort -u | head -3 | xargs)"
fi
if ! cmake --build "$work/build" -j 4 >"$work/build.log" 2>&1; then
  tail -20 "$work/build.log"
  fail "build with BUILD_TESTING=OFF"
fi
# A plain configure, without BUILD_TESTING, where GoogleTest is missing: the
# tests are left out and the user is told.
if ! cmake -S "$SOURCE_DIR" -B "$work/plain" -G Ninja -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >"$work/plain.log" 2>&1; then
  cat "$work/plain.log"
  fail "a plain configure needs GoogleTest"
fi
grep -q "GoogleTest not found: the tests are not built" "$work/plain.log" || fail "a plain configure does not say the tests are left out"
for program in chart/peltrane calc/corbisal printer/tasselin; do
  [ -x "$work/build/$program" ] || fail "no $program"
done
tests="$(find "$work/build" -type f -perm -u+x \( -name '*_tests' -o -name '*_bench' \) | xargs -r -n1 basename)"
[ -z "$tests" ] || fail "test executables built: $tests"
[ ! -f "$work/build/CTestTestfile.cmake" ] || ! grep -q add_test "$work/build/CTestTestfile.cmake" ||
  fail "tests are registered with ctest"

finish
echo "BUILD_TESTING=OFF builds the three programs alone"
