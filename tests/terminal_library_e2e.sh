#!/usr/bin/env bash
# The chart on a terminal where chafa is not installed: the chart program
# needs none of it and draws in the terminal all the same (sixels and the
# character-cell screen are its own), and runs its script to the end. chafa
# is hidden in a mount namespace of this test alone (an empty file bound
# over the library), which needs root and unshare; the terminal is a
# pseudo-terminal that python3 opens.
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
# new pseudo-terminal (what it writes there is kept in shown) and standard
# error into err; ends with its status.
cat >on_terminal.py <<'PY'
import os, pty, subprocess, sys
master, slave = pty.openpty()
with open("err", "wb") as err:
    child = subprocess.Popen(sys.argv[1:], stdin=slave, stdout=slave, stderr=err, start_new_session=True)
os.close(slave)
with open("shown", "wb") as shown:
    while True:
        try:
            data = os.read(master, 65536)
        except OSError:
            break
        if not data:
            break
        shown.write(data)
sys.exit(child.wait())
PY

unshare -m sh -c 'mount --bind /dev/null "$1" && shift && exec "$@"' sh "$library" \
  env -u DISPLAY -u WAYLAND_DISPLAY -u PELTRANE_MONITOR TERM=xterm-256color \
  timeout 60 python3 on_terminal.py "$PELTRANE" GRAPH.ME save.keys
status=$?
[ "$status" -eq 0 ] || fail "status $status: $(cat err)"
[ ! -s err ] || fail "standard error [$(cat err)], expected nothing"
[ -s chart.msp ] || fail "the script's chart was not saved"
finish
echo "a terminal without chafa shows the chart all the same"
