#!/usr/bin/env bash
# The chart in a tmux pane with no window system: tmux passes on no pictures,
# so the chart comes as block symbols; the pane read back with capture-pane
# has, cell by cell, the symbols and colours of the chart saved with F1.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
: "${PELTRANE:?PELTRANE must name the peltrane binary}"
: "${TERMINAL_CELLS:?TERMINAL_CELLS must name the terminal_cells helper}"
need_tools tmux python3 convert
here=$(cd "$(dirname "$0")" && pwd)
prog=$(realpath "$PELTRANE")
cells=$(realpath "$TERMINAL_CELLS")
work=$(mktemp -d)
server="$work/tmux"
trap 'tmux -S "$server" kill-server 2>/dev/null; rm -rf "$work"' EXIT
cp "$here/../examples/GRAPH.ME" "$work/"
cd "$work"

# The pane's size in pixels as the program sees it, then the program.
tmux -u -S "$server" -f /dev/null new-session -d -x 100 -y 40 \
    "cd '$work' && python3 -c 'import fcntl,struct,termios; print(*struct.unpack(\"HHHH\", fcntl.ioctl(0, termios.TIOCGWINSZ, bytes(8))))' >size.txt && env -u DISPLAY -u WAYLAND_DISPLAY '$prog' GRAPH.ME 2>err.txt; echo \$? >status.txt; sleep 30"
pane() { tmux -u -S "$server" capture-pane -p -e; }
blocks='▀|▄|█|▌|▐|▁|▂|▃|▅|▆|▇|▏|▎|▍|▋|▊|▉|▖|▗|▘|▝|▔|▕'
shown() { for _ in $(seq 100); do pane | grep -qE "$blocks" && return 0; sleep 0.1; done; return 1; }
check "the chart is drawn in symbols" 'shown'
tmux -S "$server" send-keys s
sleep 0.5
tmux -S "$server" send-keys m
sleep 0.5
pane >pane.txt
tmux -S "$server" send-keys F 1 saved.png Enter Escape q
for _ in $(seq 100); do [ -s status.txt ] && break; sleep 0.1; done
check "Q ends it with status 0" '[ "$(cat status.txt 2>/dev/null)" = 0 ]'
check "nothing on standard error" '[ ! -s err.txt ]'
check "the chart was saved" '[ -s saved.png ]'
if [ -s saved.png ]; then
    read -r rows cols xpixel ypixel <size.txt
    convert saved.png -depth 8 saved.ppm
    "$cells" saved.ppm VGA12 "$cols" "$rows" $((xpixel / cols)) $((ypixel / rows)) 7 >cells.txt
    check "every cell of the pane is the saved chart's" \
        "python3 '$here/pane_cells_check.py' pane.txt cells.txt"
fi
pane >after.txt
check "the pane is given back without the chart" '! grep -qE "$blocks" after.txt'
finish
