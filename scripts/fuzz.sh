#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and the sanitizers, and runs each
# on its corpus: fuzz.sh [SECONDS [CMAKE ARGS...]] (default 0: replay the
# corpus only, as CI does). Every fuzz/NAME_fuzz.cpp is a target, and
# fuzz/corpus/NAME_fuzz/ must hold its corpus. New inputs go to
# fuzz-out/NAME, not into the kept corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-0}"
shift || true
bash scripts/setup.sh --fuzz
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DSUITE_FUZZ=ON -DSUITE_SANITIZE=ON \
  -DSUITE_BENCH=OFF -DBUILD_TESTING=OFF -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link "$@" >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target fuzz_targets
status=0
for source in fuzz/*_fuzz.cpp; do
  name="$(basename "$source" .cpp)"
  exe="build-fuzz/fuzz/$name"
  corpus="fuzz/corpus/$name"
  if [ ! -x "$exe" ] || [ ! -d "$corpus" ] || [ -z "$(ls -A "$corpus")" ]; then
    echo "FAIL $name: needs the target $exe and a corpus in $corpus/" >&2
    status=1
    continue
  fi
  dict=()
  [ -f "fuzz/$name.dict" ] && dict=(-dict="fuzz/$name.dict")
  echo "== $name ($(ls -A "$corpus" | wc -l) inputs)"
  if [ "$seconds" -gt 0 ]; then
    mkdir -p "fuzz-out/$name"
    "$exe" "${dict[@]}" -max_total_time="$seconds" "fuzz-out/$name" "$corpus" || status=1
  else
    # Replay only: each input once, under the sanitizers; a crash, leak or
    # undefined behaviour fails the run. A hang is cut off.
    "$exe" -runs=0 -timeout=25 "$corpus" >"build-fuzz/$name.log" 2>&1 ||
      { tail -40 "build-fuzz/$name.log" >&2; echo "FAIL $name: replay of $corpus" >&2; status=1; }
  fi
done
exit $status
