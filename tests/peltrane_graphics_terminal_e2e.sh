#!/usr/bin/env bash
# The chart in real terminals with pictures under Xvfb, no window system for
# the program itself: xterm as a VT340 (sixels) and kitty (its own images).
# Keys are typed with xdotool, the screen taken with ImageMagick's import; the
# chart saved with F1 must be in the screenshot where the program placed it,
# pixel for pixel as scaled, and gone after Q with the shell's screen back.
# SCREENSHOT_DIR=somewhere keeps the screenshots for a person to look at.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
: "${PELTRANE:?PELTRANE must name the peltrane binary}"
: "${TERMINAL_CELLS:?TERMINAL_CELLS must name the terminal_cells helper}"
need_tools xvfb-run xdotool import convert python3
here=$(cd "$(dirname "$0")" && pwd)
prog=$(realpath "$PELTRANE")
cells=$(realpath "$TERMINAL_CELLS")
top=$(mktemp -d)
trap 'rm -rf "$top"' EXIT

# show NAME WAY BORDER COMMAND...: runs the program in the terminal COMMAND
# starts (it runs inside.sh), hides the menu, takes the screen, saves the
# chart, quits, takes the screen again, and checks both screenshots.
show() {
    local name=$1 way=$2 border=$3
    shift 3
    local work="$top/$name"
    mkdir -p "$work"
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
shift
"$@" >terminal.log 2>&1 &
for _ in $(seq 200); do [ -s size.txt ] && break; sleep 0.1; done
sleep 2
window=$(xdotool search --pid $! | head -1)
[ -n "$window" ] && xdotool windowfocus --sync "$window" 2>/dev/null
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
    (cd "$work" && timeout 90 xvfb-run -a -s "-screen 0 1280x1024x24" bash session.sh "$work" "$@" 2>/dev/null)
    if [ ! -s "$work/size.txt" ]; then
        echo "$name did not start under Xvfb: skipped"
        return
    fi
    cd "$work"
    check "$name: Q ends it with status 0" '[ "$(cat status.txt 2>/dev/null)" = 0 ]'
    check "$name: nothing on standard error" '[ -f err.txt ] && [ ! -s err.txt ]'
    check "$name: the chart was saved" '[ -s saved.png ]'
    if [ -s saved.png ] && [ -s shot.png ]; then
        local rows cols xpixel ypixel layout cw ch
        read -r rows cols xpixel ypixel <size.txt
        cw=$((xpixel / cols))
        ch=$((ypixel / rows))
        convert saved.png -depth 8 saved.ppm
        layout=$("$cells" saved.ppm VGA12 "$cols" "$rows" "$cw" "$ch" 7 "$way")
        check "$name: the chart is in the screenshot where it was placed ($layout)" \
            "python3 '$here/screenshot_check.py' shot.png saved.png '$layout' $cw $ch $border"
        check "$name: and gone after Q, the shell's screen back" \
            "! python3 '$here/screenshot_check.py' after.png saved.png '$layout' $cw $ch $border >/dev/null"
        [ -n "${SCREENSHOT_DIR:-}" ] && cp shot.png "$SCREENSHOT_DIR/$name-chart.png" &&
            cp after.png "$SCREENSHOT_DIR/$name-after.png"
    fi
    cd "$top"
}

if command -v xterm >/dev/null; then
    show xterm sixel 2 xterm -ti vt340 -xrm 'XTerm*decTerminalID: vt340' \
        -xrm 'XTerm*numColorRegisters: 256' -geometry 100x40+0+0 -bw 0 -b 2 \
        -fa 'DejaVu Sans Mono' -fs 10 -e sh inside.sh
else
    echo "xterm not installed: skipped"
fi
if command -v kitty >/dev/null; then
    # Drawn by Mesa's software renderer: Xvfb has no graphics card.
    show kitty kitty 0 env LIBGL_ALWAYS_SOFTWARE=1 kitty --config NONE -o font_size=10 \
        -o initial_window_width=820 -o initial_window_height=640 -o remember_window_size=no \
        -o window_padding_width=0 -o placement_strategy=top-left sh inside.sh
else
    echo "kitty not installed: skipped"
fi
finish
