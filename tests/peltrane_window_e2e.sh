#!/usr/bin/env bash
# The chart program in a window (Xvfb): a fatal error after the window opened
# is shown in the window until a key is pressed there, and only then goes to
# standard error with status 1; with a script the script's key is taken and
# nothing waits.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
: "${PELTRANE:?PELTRANE must name the peltrane binary}"
need_tools xvfb-run xdotool
prog=$(realpath "$PELTRANE")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
printf 'TITLEG:\nTITLEG:a\n1\n1,2\n' >bad.me
printf 'q\n' >quit.keys
cat >inside.sh <<INSIDE
set -u
unset WAYLAND_DISPLAY FG_DISPLAY
# The window system's own libraries (D-Bus, the X client) keep memory to the
# end of a process; in the sanitized build that is no fault of ours.
export ASAN_OPTIONS="\${ASAN_OPTIONS:-}:detect_leaks=0"
"$prog" bad.me 2>err.txt </dev/null &
pid=\$!
wid=""
for _ in \$(seq 100); do
    wid=\$(xdotool search --name '^peltrane\$' 2>/dev/null | head -1)
    [ -n "\$wid" ] && break
    sleep 0.1
done
sleep 1
if kill -0 \$pid 2>/dev/null; then echo waiting >state.txt; else echo ended >state.txt; fi
cp err.txt err_while_waiting.txt
xdotool windowfocus "\$wid" 2>/dev/null; xdotool key x
wait \$pid
echo \$? >status.txt
timeout 20 "$prog" bad.me quit.keys 2>script_err.txt </dev/null
echo \$? >script_status.txt
INSIDE
timeout 120 xvfb-run -a -s "-screen 0 1024x768x24" bash inside.sh
message=$'Fatal error in PELTRANE\n\nbad.me:4: Too many values in a row'
check "the window waits for a key" '[ "$(cat state.txt 2>/dev/null)" = waiting ]'
check "with nothing on standard error yet" '[ ! -s err_while_waiting.txt ]'
check "a key in the window ends it with status 1" '[ "$(cat status.txt 2>/dev/null)" = 1 ]'
check "and the message on standard error" '[ "$(cat err.txt)" = "$message" ]'
check "with a script nothing waits" '[ "$(cat script_status.txt 2>/dev/null)" = 1 ]'
check "and the message is the same" '[ "$(cat script_err.txt)" = "$message" ]'
finish
