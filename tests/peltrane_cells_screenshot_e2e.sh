#!/usr/bin/env bash
# The character-cell screen in real terminals without pictures under Xvfb:
# plain xterm and sakura (a VTE terminal). The screenshot must show the four
# series of the example chart in four colours of their own, and Q must end
# the program cleanly. SCREENSHOT_DIR=somewhere keeps the screenshots for a
# person to look at.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
: "${PELTRANE:?PELTRANE must name the peltrane binary}"
need_tools xvfb-run xdotool import convert python3
here=$(cd "$(dirname "$0")" && pwd)
prog=$(realpath "$PELTRANE")
top=$(mktemp -d)
trap 'rm -rf "$top"' EXIT

# Colours with a clear hue, each over at least 2000 pixels: the fills.
colours_seen() {
    convert "$1" -depth 8 rgb:- | python3 -c '
import colorsys, sys
data = sys.stdin.buffer.read()
counts = {}
for i in range(0, len(data), 3):
    r, g, b = data[i], data[i + 1], data[i + 2]
    h, s, v = colorsys.rgb_to_hsv(r / 255, g / 255, b / 255)
    if s > 0.5 and v > 0.3:
        k = int(h * 12 + 0.5) % 12
        counts[k] = counts.get(k, 0) + 1
print(sum(1 for n in counts.values() if n >= 2000))'
}

shot() {
    local name=$1
    shift
    local work="$top/$name"
    mkdir -p "$work"
    cp "$here/../examples/GRAPH.ME" "$work/"
    cat >"$work/inside.sh" <<INSIDE
cd '$work'
env -u DISPLAY -u WAYLAND_DISPLAY -u PELTRANE_MONITOR LANG=C.UTF-8 '$prog' GRAPH.ME 2>err.txt
echo \$? >status.txt
sleep 5
INSIDE
    cat >"$work/session.sh" <<'SESSION'
cd "$1"
shift
"$@" >terminal.log 2>&1 &
for _ in $(seq 100); do [ -f err.txt ] && break; sleep 0.1; done
sleep 2
import -window root shot.png
window=$(xdotool search --pid $! | head -1)
[ -n "$window" ] && xdotool windowfocus --sync "$window" 2>/dev/null
xdotool type q
for _ in $(seq 100); do [ -s status.txt ] && break; sleep 0.1; done
SESSION
    (cd "$work" && timeout 60 xvfb-run -a -s "-screen 0 1280x1024x24" bash session.sh "$work" "$@" 2>/dev/null)
    if [ ! -f "$work/err.txt" ]; then
        echo "$name did not start under Xvfb: skipped"
        return
    fi
    cd "$work"
    check "$name: Q ends it with status 0" '[ "$(cat status.txt 2>/dev/null)" = 0 ]'
    check "$name: nothing on standard error" '[ ! -s err.txt ]'
    check "$name: the four series in four colours of their own" '[ "$(colours_seen shot.png)" -ge 4 ]'
    [ -n "${SCREENSHOT_DIR:-}" ] && cp shot.png "$SCREENSHOT_DIR/$name-cells.png"
    cd "$top"
}

if command -v xterm >/dev/null; then
    shot xterm xterm -geometry 100x40+0+0 -fa 'DejaVu Sans Mono' -fs 10 -e sh inside.sh
else
    echo "xterm not installed: skipped"
fi
if command -v sakura >/dev/null; then
    shot sakura sakura -c 100 -r 40 -e "sh inside.sh"
else
    echo "sakura not installed: skipped"
fi
finish
