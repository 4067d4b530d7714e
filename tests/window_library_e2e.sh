#!/usr/bin/env bash
# A window asked for where SDL2 is not installed: the chart program says what
# to install, draws offscreen and runs its script to the end. SDL2 is hidden
# in a mount namespace of this test alone (an empty file bound over the
# library), which needs root and unshare.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
: "${PELTRANE:?}" "${SOURCE_DIR:?}"
[ "$(id -u)" -eq 0 ] || skip "hiding the SDL2 library needs root"
need_tools unshare
library="$(ldconfig -p 2>/dev/null | awk '/libSDL2-2\.0\.so\.0 /{print $NF; exit}')"
[ -n "$library" ] || skip "SDL2 is not installed, so there is nothing to hide"
unshare -m true 2>/dev/null || skip "no mount namespace here"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
cp "$SOURCE_DIR/examples/GRAPH.ME" .
printf 'F1\nchart.msp\n^Q\n' >save.keys

unshare -m sh -c 'mount --bind /dev/null "$1" && shift && exec "$@"' sh "$library" \
  env -u WAYLAND_DISPLAY DISPLAY=:1 timeout 60 "$PELTRANE" GRAPH.ME save.keys </dev/null >out 2>err
status=$?
[ "$status" -eq 0 ] || fail "status $status: $(cat out err)"
expected="$(basename "$PELTRANE"): a window needs the SDL2 library, which is not installed: sudo apt-get install libsdl2-2.0-0"
[ "$(cat err)" = "$expected" ] || fail "standard error [$(cat err)], expected [$expected]"
[ -s chart.msp ] || fail "the script's chart was not saved offscreen"
finish
echo "a window without SDL2 names the package to install"
