#!/usr/bin/env bash
# The chart in a tmux pane with no window system: tmux shows no pictures, so
# the chart comes as the character-cell screen. Read back with capture-pane
# at 80x24 and at 160x50, every word is there as text: the two title lines,
# every axis number, the key's Q1..Q4, the command menu; each menu and the
# title editor open readable, and a title is edited by keys while it is read
# back. Nothing the program sends becomes the pane's title.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
: "${PELTRANE:?PELTRANE must name the peltrane binary}"
need_tools tmux python3
here=$(cd "$(dirname "$0")" && pwd)
prog=$(realpath "$PELTRANE")
work=$(mktemp -d)
servers=()
stop_servers() {
    for s in "${servers[@]}"; do tmux -S "$s" kill-server 2>/dev/null; done
    rm -rf "$work"
}
trap stop_servers EXIT
cp "$here/../examples/GRAPH.ME" "$work/"
cd "$work"

server=""
pane() { tmux -u -S "$server" capture-pane -p; }
# shows TEXT...: until the pane holds every TEXT (at most 5 seconds).
shows() {
    local t
    for _ in $(seq 50); do
        local now
        now=$(pane)
        local all=1
        for t in "$@"; do grep -qF -- "$t" <<<"$now" || { all=0; break; }; done
        [ "$all" = 1 ] && return 0
        sleep 0.1
    done
    echo "  the pane lacks: $t"
    pane | sed 's/^/  | /'
    return 1
}
keys() { tmux -S "$server" send-keys "$@"; }

# Turned texts read downwards from the pane: for each column from FIRST to
# LAST (from 0), its characters, blanks dropped, one line a column.
columns_text() {
    pane | python3 -c '
import sys
lines = sys.stdin.read().split("\n")
for c in range(int(sys.argv[1]), int(sys.argv[2]) + 1):
    print("".join(l[c] for l in lines if len(l) > c).replace(" ", ""))' "$1" "$2"
}

for size in 80x24 160x50; do
    cols=${size%x*}
    rows=${size#*x}
    server="$work/tmux-$size"
    servers+=("$server")
    rm -f status.txt
    tmux -u -S "$server" -f /dev/null new-session -d -x "$cols" -y "$rows" \
        "cd '$work' && env -u DISPLAY -u WAYLAND_DISPLAY -u PELTRANE_MONITOR LANG=C.UTF-8 TERM=tmux-256color '$prog' GRAPH.ME 2>err.txt; echo \$? >status.txt; sleep 30"
    check "$size: the titles, the key and the command menu as text" \
        'shows "Quarterly sales by region" "Thousands of units, with regression lines" "East leads" \
               "Quarter" Q1 Q2 Q3 Q4 "Vertical bar chart" "Scatter chart" "Line graph" "Axes" "Titles" \
               "Regression + mean" "eXchange" "Data" "Key" "hide Menu" "Files" "Quit"'
    keys m
    check "$size: without the menu, the axis labels and every number of the X axis" \
        'shows "North" "South" "East" "West" "Region and quarter" " 0 " " 10 " " 20"'
    # The Y axis numbers and title are turned: columns read downwards.
    left=$(columns_text 0 $((cols / 5)))
    check "$size: the Y title and every Y number, as columns" \
        'grep -q "Unitssold" <<<"$left" && grep -q "3020100-10" <<<"$left"'
    right=$(columns_text $((cols * 4 / 5)) $((cols - 1)))
    check "$size: the turned floating title" 'grep -q "Returnsbelowzero" <<<"$right"'
    keys m
    for menu in "a:1. Toggle X axis:2. Toggle Y axis:7. Rescale X and Y:ENTER Finished" \
        "t:1. Toggle main X title:5. Toggle floating titles:6. Edit titles:ENTER Finished" \
        "r:1. Toggle Y on X:3. Toggle mean:ENTER Finished" \
        "k:1. Toggle key:2. Move key:3. Change shading:ENTER Finished" \
        "f:1. Save as MSP file:2. Save as text file (e.g. GRAPH.ME):ENTER Finished"; do
        IFS=: read -r key words <<<"$menu"
        keys "$key"
        IFS=: read -ra want <<<"$words"
        check "$size: menu $key open and readable" 'shows "${want[@]}"'
        keys Enter
        check "$size: and closed again" 'shows "Vertical bar chart"'
    done
    keys d
    check "$size: the Data menu" 'shows "1. Rows and columns" "2. Columns and rows" "5. XY columns"'
    keys 1
    keys t 6
    check "$size: the title editor" 'shows "1. Edit TITLE'"'"'s" "2. Edit TITLEC" "7. Edit TITLEF'"'"'s" "ENTER Finished"'
    keys 1
    check "$size: the first title line's prompt with its text" \
        'shows "Enter first title line:" "Quarterly sales by region"'
    for _ in $(seq 7); do keys BSpace; done
    keys -l " area"
    check "$size: the title as it is typed" 'shows "Quarterly sales by area"'
    keys Enter Escape Enter Enter
    check "$size: the new title on the chart" 'shows "Quarterly sales by area" "Vertical bar chart"'
    keys q
    for _ in $(seq 50); do [ -s status.txt ] && break; sleep 0.1; done
    check "$size: Q ends it with status 0" '[ "$(cat status.txt 2>/dev/null)" = 0 ]'
    check "$size: nothing on standard error" '[ ! -s err.txt ]'
    title=$(tmux -S "$server" display-message -p '#{pane_title}')
    check "$size: the pane's title is not the program's ($title)" '[[ "$title" != *Gi=* && "$title" != *"?2;"* ]]'
    check "$size: the pane given back" '! pane | grep -q "Quarterly"'
done
finish
