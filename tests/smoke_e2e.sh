#!/usr/bin/env bash
# The three programs start and end on their own, with no user and no display.
set -euo pipefail
for prog in "$PELTRANE" "$CORBISAL" "$TASSELIN"; do
  test -x "$prog"
done
