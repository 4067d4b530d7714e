#!/usr/bin/env bash
# The chart on a terminal where chafa is not installed: the chart program
# says what to install, draws offscreen with keys from the terminal, and runs
# its script to the end. chafa is hidden in a mount namespace of this test
# alone (an empty file bound over the library), which needs root and
# unshare; the terminal is a pseudo-terminal that python3 opens.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
: "${PELTRANE:?}" "${SOURCE_DIR:?}"
[ "$(id -u)" -eq 0 ] || skip "hiding the chafa library needs root"
need_tools unshare python3
library="$(ldconfig -p 2>/dev/null | awk '/libchafa\.so\.0 /{print $NF; exit}')"
[ -n "$library" ] || skip "chafa is not installed, so there is nothing to hide"
unshare -m true 2>/dev/null || skip "no mount namespace here"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
cp "$SOURCE_DIR/examples/GRAPH.ME" .
printf 'F1\nchart.msp\n^Q\n' >save.keys

# on_terminal COMMAND...: runs COMMAND with standard input and output on a
# new pseudo-terminal (what it writes there is read and dropped) and
# standard error into err; ends with its status.
cat >on_terminal.py <<'PY'
import os, pty, subprocess, sys
master, slave = pty.openpty()
with open("err", "wb") as err:
    child = subprocess.Popen(sys.argv[1:], stdin=slave, stdout=slave, stderr=err, start_new_session=True)
os.close(slave)
while True:
    try:
        if not os.read(master, 65536):
            break
    except OSError:
        break
sys.exit(child.wait())
PY

unshare -m sh -c 'mount --bind /dev/null "$1" && shift && exec "$@"' sh "$library" \
  env -u DISPLAY -u WAYLAND_DISPLAY -u PELTRANE_MONITOR TERM=xterm-256color \
  timeout 60 python3 on_terminal.py "$PELTRANE" GRAPH.ME save.keys
status=$?
[ "$status" -eq 0 ] || fail "status $status: $(cat err)"
name="$(basename "$PELTRANE")"
expected="$name: a chart in the terminal needs the chafa library, which is not installed: sudo apt-get install libchafa0
$name: no window system, drawing offscreen; keys come from this terminal"
[ "$(cat err)" = "$expected" ] || fail "standard error [$(cat err)], expected [$expected]"
[ -s chart.msp ] || fail "the script's chart was not saved offscreen"
finish
echo "a terminal without chafa names the package to install"
