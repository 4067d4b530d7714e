#!/usr/bin/env bash
# The resident pop-up under real key presses: xdotool types into xterm,
# into tmux inside xterm, into kitty and into a VTE terminal (sakura) on a
# virtual X display. In each, a calculation is typed at the shell's prompt, the hot
# key that the help names is pressed, Enter copies the answer, and the
# shell writes the line it was given into a file that the test reads.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

: "${CORBISAL:?set CORBISAL to the corbisal executable}"
need_tools xvfb-run xterm xdotool tmux
if [ -z "${KEYS_E2E_DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" env KEYS_E2E_DISPLAY=1 bash "$0" "$@"
fi

scratch=$(mktemp -d)
chmod 700 "$scratch"
socket="corbisal-keys-$$"
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
    tmux -L "$socket" kill-server 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT
export HOME="$scratch" XDG_RUNTIME_DIR="$scratch" LANG=C.UTF-8

# corbisal going resident, with a plain prompt in its shell.
cat >"$scratch/start.sh" <<SH
#!/bin/sh
export SHELL=/bin/sh PS1='$ ' ENV=
exec "$CORBISAL"
SH
chmod +x "$scratch/start.sh"

# Waits until a window of the process appears and gives it the focus.
focus_window() {
    local w=""
    for _ in $(seq 100); do
        w=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -1)
        [ -n "$w" ] && break
        sleep 0.1
    done
    [ -n "$w" ] || return 1
    xdotool windowfocus --sync "$w" 2>/dev/null || xdotool windowfocus "$w"
    echo "$w"
}

# corbisal going resident through script(1), which records what it
# prints (the help) and otherwise relays the terminal unchanged.
cat >"$scratch/start-logged.sh" <<SH
#!/bin/sh
export SHELL=/bin/sh PS1='$ ' ENV=
exec script -qfec "$CORBISAL" "\$1"
SH
chmod +x "$scratch/start-logged.sh"

# The help as a terminal showed it, rows joined: help_of LOG.
help_of() { tr -d '\r' <"$1" 2>/dev/null | tr '\n' ' ' | tr -s ' '; }

# Types at the prompt, pops up with the hot key, copies with Enter and
# has the shell write the line to a file:
# run_case NAME HOTKEY [CALCULATION ANSWER].
run_case() {
    local name=$1 key=$2 calculation=${3:-3+4} answer=${4:-= 7} out="$scratch/$1.out"
    sleep 1.5
    xdotool type --delay 30 "echo $calculation"
    sleep 0.3
    xdotool key "$key"
    sleep 0.8
    xdotool key Return
    sleep 0.5
    xdotool type --delay 30 " >$out"
    xdotool key Return
    for _ in $(seq 50); do
        [ -s "$out" ] && break
        sleep 0.1
    done
    if [ "$(cat "$out" 2>/dev/null)" != "$calculation$answer" ]; then
        fail "$name: the line the shell ran wrote [$(cat "$out" 2>/dev/null)], expected [$calculation$answer]"
        return 1
    fi
    echo "$name: $key pops up and Enter types $answer"
}

# in_window WHAT NAME KEY CALCULATION ANSWER TERMINAL...: starts the
# terminal, runs run_case in its window and exits the shell there, then ends
# the terminal; WHAT names it when no window comes.
in_window() {
    local what=$1 name=$2 key=$3 calculation=$4 answer=$5
    shift 5
    "$@" >/dev/null 2>&1 &
    local pid=$!
    pids+=("$pid")
    if focus_window "$pid" >/dev/null; then
        run_case "$name" "$key" "$calculation" "$answer"
        xdotool type --delay 30 "exit"
        xdotool key Return
    else
        fail "$what: no window"
    fi
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
}

# 1+2+...+20: 50 characters, more than a row of a 40-column terminal holds
# after "$ echo ".
wrapped_sum=$(seq -s+ 20)

# Plain xterm: Shift+Ctrl+M, which modifyOtherKeys tells from Enter.
in_window xterm xterm ctrl+shift+m 3+4 "= 7" xterm -geometry 80x25 -l -lf "$scratch/xterm.log" -e "$scratch/start.sh"
[[ "$(help_of "$scratch/xterm.log")" == *"and then press F12 (or Shift-Ctrl-M). The answer"* ]] ||
    fail "xterm: the help does not name F12 and Shift-Ctrl-M"

# A narrow xterm: the calculation runs on into the next row and is read
# whole; F12 works in xterm too.
in_window "narrow xterm" xterm-wrapped F12 "$wrapped_sum" "= 210" xterm -geometry 40x25 -e "$scratch/start.sh"

# tmux 3.3a inside xterm hands Shift+Ctrl+M on as a carriage return: the
# help names F12, and F12 pops up.
t() { tmux -L "$socket" -f /dev/null "$@"; }
xterm -geometry 80x25 -e tmux -L "$socket" -f /dev/null new-session -s keys "$scratch/start.sh" 2>/dev/null &
pid=$!
pids+=("$pid")
if focus_window "$pid" >/dev/null; then
    for _ in $(seq 50); do
        t capture-pane -p -t keys 2>/dev/null | grep -q "loaded into memory" && break
        sleep 0.1
    done
    t capture-pane -p -t keys | grep -q "and then press F12. The answer" ||
        fail "tmux: the help does not name F12: $(t capture-pane -p -t keys)"
    t capture-pane -p -t keys | grep -qF "'set -sg escape-time 10'" ||
        fail "tmux: the help does not say how to shorten the escape-time"
    run_case tmux F12
    # Shift+Ctrl+M is Enter here: the shell runs the line as it stands.
    xdotool type --delay 30 "echo 2+2"
    xdotool key ctrl+shift+m
    sleep 0.5
    t capture-pane -p -t keys | grep -qx "2+2" || fail "tmux: Shift+Ctrl+M is not Enter"
    xdotool type --delay 30 "exit"
    xdotool key Return
else
    fail "tmux in xterm: no window"
fi
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null

# CORBISAL_HOTKEY=ctrl+alt+c inside tmux, which drops that key: the help
# says so and names F12, and F12 pops up (never silence).
xterm -geometry 80x25 -e tmux -L "$socket" -f /dev/null new-session -s named \
    "env CORBISAL_HOTKEY=ctrl+alt+c $scratch/start.sh" 2>/dev/null &
pid=$!
pids+=("$pid")
if focus_window "$pid" >/dev/null; then
    for _ in $(seq 50); do
        t capture-pane -p -t named 2>/dev/null | grep -q "loaded into memory" && break
        sleep 0.1
    done
    shown=$(t capture-pane -p -t named | tr '\n' ' ' | tr -s ' ')
    [[ "$shown" == *"CORBISAL_HOTKEY=ctrl+alt+c: Ctrl-Alt-C cannot reach CORBISAL here: tmux drops Ctrl-Alt with a letter or digit. F12 is the hot key instead."* ]] ||
        fail "tmux with CORBISAL_HOTKEY=ctrl+alt+c: no word of it in the help: $shown"
    run_case tmux-named F12
    xdotool type --delay 30 "exit"
    xdotool key Return
else
    fail "tmux with CORBISAL_HOTKEY: no window"
fi
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null

# kitty: its own keyboard protocol tells Shift+Ctrl+M from Enter.
if command -v kitty >/dev/null; then
    in_window kitty kitty ctrl+shift+m 3+4 "= 7" env LIBGL_ALWAYS_SOFTWARE=1 kitty --config NONE -o font_size=10 \
        -o initial_window_width=80c -o initial_window_height=25c "$scratch/start-logged.sh" "$scratch/kitty.log"
    [[ "$(help_of "$scratch/kitty.log")" == *"and then press F12 (or Shift-Ctrl-M). The answer"* ]] ||
        fail "kitty: the help does not name F12 and Shift-Ctrl-M"
else
    echo "kitty is not installed: not tried"
fi

# A VTE terminal: no modifyOtherKeys, no kitty protocol; F12, or the key
# CORBISAL_HOTKEY names.
if command -v sakura >/dev/null; then
    for key in F12 ctrl+alt+c; do
        if [ "$key" = F12 ]; then
            hotkey_env=""
        else
            hotkey_env="CORBISAL_HOTKEY=$key"
        fi
        cat >"$scratch/vte.sh" <<SH
#!/bin/sh
export $hotkey_env SHELL=/bin/sh PS1='$ ' ENV=
exec "$CORBISAL"
SH
        chmod +x "$scratch/vte.sh"
        in_window sakura "sakura-$key" "$key" 3+4 "= 7" sakura -c 80 -r 25 -x "$scratch/vte.sh"
    done
    # A narrow VTE window: the help names F12 alone, and a calculation that
    # wraps is read whole.
    in_window "narrow sakura" sakura-wrapped F12 "$wrapped_sum" "= 210" \
        sakura -c 40 -r 25 -x "$scratch/start-logged.sh $scratch/sakura.log"
    [[ "$(help_of "$scratch/sakura.log")" == *"and then press F12. The answer"* ]] ||
        fail "sakura: the help does not name F12: $(help_of "$scratch/sakura.log")"
else
    echo "sakura is not installed: the VTE terminal was not tried"
fi

finish
echo "resident keys end-to-end: ok"
