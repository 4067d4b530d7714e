#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and the sanitizers, and runs each
# on its corpus: fuzz.sh [SECONDS] (default 0: replay the corpus only).
# New inputs go to fuzz-out/NAME, not into the kept corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-0}"
bash scripts/setup.sh --fuzz
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DSUITE_FUZZ=ON -DSUITE_SANITIZE=ON \
  -DSUITE_BENCH=OFF -DBUILD_TESTING=OFF -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
cmake --build build-fuzz -j "$(nproc)"
for exe in build-fuzz/fuzz/*_fuzz; do
  name="$(basename "$exe")"
  mkdir -p "fuzz-out/$name"
  dict=()
  [ -f "fuzz/$name.dict" ] && dict=(-dict="fuzz/$name.dict")
  echo "== $name"
  if [ "$seconds" -gt 0 ]; then
    "$exe" "${dict[@]}" -max_total_time="$seconds" "fuzz-out/$name" "fuzz/corpus/$name"
  else
    "$exe" -runs=0 "fuzz/corpus/$name"
  fi
done
