#!/usr/bin/env bash
# The chart in a real terminal with pictures: xterm as a VT340 under Xvfb,
# no window system for the program itself. The key is typed with xdotool,
# the screen is taken with ImageMagick's import, and the chart saved with F1
# must be found in it where the program places it, pixel for pixel as scaled.
set -uo pipefail
: "${PELTRANE:?PELTRANE must name the peltrane binary}"
: "${TERMINAL_CELLS:?TERMINAL_CELLS must name the terminal_cells helper}"
for tool in xvfb-run xterm xdotool import convert python3; do
    if ! command -v "$tool" >/dev/null; then
        echo "$tool not installed: skipped"
        exit 0
    fi
done
here=$(cd "$(dirname "$0")" && pwd)
prog=$(realpath "$PELTRANE")
cells=$(realpath "$TERMINAL_CELLS")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$here/../examples/GRAPH.ME" "$work/"
cat >"$work/inside.sh" <<INSIDE
cd '$work'
python3 -c 'import fcntl,struct,termios; print(*struct.unpack("HHHH", fcntl.ioctl(0, termios.TIOCGWINSZ, bytes(8))))' >size.txt
env -u DISPLAY -u WAYLAND_DISPLAY '$prog' GRAPH.ME 2>err.txt
echo \$? >status.txt
echo back at the shell
sleep 5
INSIDE
cat >"$work/session.sh" <<'SESSION'
cd "$1"
xterm -ti vt340 -xrm 'XTerm*decTerminalID: vt340' -xrm 'XTerm*numColorRegisters: 256' \
    -geometry 100x40+0+0 -bw 0 -b 2 -fa 'DejaVu Sans Mono' -fs 10 -e sh inside.sh 2>/dev/null &
for _ in $(seq 100); do [ -s size.txt ] && break; sleep 0.1; done
sleep 2
window=$(xdotool search --class xterm | head -1)
xdotool windowfocus --sync "$window" 2>/dev/null
xdotool type --delay 50 m
sleep 1.5
import -window root shot.png
xdotool type --delay 50 F1
sleep 0.5
xdotool type --delay 50 saved.png
xdotool key Return Escape
sleep 0.5
xdotool type q
for _ in $(seq 100); do [ -s status.txt ] && break; sleep 0.1; done
sleep 0.5
import -window root after.png
SESSION
cd "$work"
timeout 60 xvfb-run -a -s "-screen 0 1280x1024x24" bash session.sh "$work"
failures=0
check() {
    if eval "$2"; then echo "ok: $1"; else echo "FAIL: $1"; failures=$((failures + 1)); fi
}
check "Q ends it with status 0" '[ "$(cat status.txt 2>/dev/null)" = 0 ]'
check "nothing on standard error" '[ -f err.txt ] && [ ! -s err.txt ]'
check "the chart was saved" '[ -s saved.png ]'
if [ -s saved.png ] && [ -s shot.png ]; then
    read -r rows cols xpixel ypixel <size.txt
    convert saved.png -depth 8 saved.ppm
    layout=$("$cells" saved.ppm VGA12 "$cols" "$rows" $((xpixel / cols)) $((ypixel / rows)) 7 sixel)
    check "the chart is in the screenshot where it was placed ($layout)" \
        "python3 '$here/screenshot_check.py' shot.png saved.png '$layout' $((xpixel / cols)) $((ypixel / rows)) 2"
    check "and gone after Q, the shell's screen back" \
        "! python3 '$here/screenshot_check.py' after.png saved.png '$layout' $((xpixel / cols)) $((ypixel / rows)) 2 >/dev/null"
    # Kept for a person to look at: SCREENSHOT_DIR=somewhere.
    [ -n "${SCREENSHOT_DIR:-}" ] && cp shot.png after.png "$SCREENSHOT_DIR/"
fi
[ "$failures" -eq 0 ]
