#!/usr/bin/env bash
# The three programs start and end on their own, with no user and no display:
# the chart program draws the example chart and saves it from a keystroke
# script, the calculator answers one calculation, and the printing utility
# turns the saved picture into printer bytes.
set -euo pipefail
: "${PELTRANE:?}" "${CORBISAL:?}" "${TASSELIN:?}" "${SOURCE_DIR:?}"
unset DISPLAY WAYLAND_DISPLAY FG_DISPLAY
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

cp "$SOURCE_DIR/examples/GRAPH.ME" .
printf 'F1\nsmoke.msp\n^Q' >save.keys
timeout 20 "$PELTRANE" GRAPH.ME save.keys </dev/null >out 2>err || fail "peltrane exited $?: $(cat out err)"
[ ! -s out ] && [ ! -s err ] || fail "peltrane wrote: $(cat out err)"
# An MSP picture of the 640 x 480 screen: a 32-byte header and a bit a pixel.
[ "$(stat -c %s smoke.msp)" -eq $((32 + 640 * 480 / 8)) ] || fail "smoke.msp is $(stat -c %s smoke.msp) bytes"

answer="$(timeout 10 "$CORBISAL" '2+3' </dev/null)" || fail "corbisal exited $?"
[ "$answer" = "= 5" ] || fail "corbisal 2+3 gave: $answer"

timeout 20 "$TASSELIN" smoke.msp smoke.prn </dev/null >out 2>err || fail "tasselin exited $?: $(cat out err)"
[ "$(head -c 1 smoke.prn | od -An -tx1 | tr -d ' ')" = 1b ] || fail "smoke.prn does not start with ESC"
[ "$(stat -c %s smoke.prn)" -gt 38400 ] || fail "smoke.prn is only $(stat -c %s smoke.prn) bytes"
echo "smoke: all three programs ran"
