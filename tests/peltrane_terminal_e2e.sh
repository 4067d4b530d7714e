#!/usr/bin/env bash
# The chart program on a terminal (a tmux pane, no window system): keys come
# from the terminal once the script has run out; after a fatal error it ends
# at once with status 1 (no silent wait); the beep is the terminal's bell and
# no sound device is opened; Ctrl-C ends it as interrupted. Typed UTF-8 keys
# enter titles. The terminal is as it was afterwards, every time.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
: "${PELTRANE:?PELTRANE must name the peltrane binary}"
need_tools tmux
prog=$(realpath "$PELTRANE")
work=$(mktemp -d)
runs=0
server=""
# Each run has a tmux server of its own, all ended on exit.
stop_servers() {
    for n in $(seq "$runs"); do tmux -S "$work/tmux-$n" kill-server 2>/dev/null; done
    rm -rf "$work"
}
trap stop_servers EXIT
cd "$work"

# start ENV ARGS...: runs peltrane with the environment settings ENV (may be
# empty) in a new pane; its exit status lands in status.txt (the pane's shell
# outlives a Ctrl-C to write it), the terminal settings before and after in
# stty_before.txt and stty_after.txt.
start() {
    local settings=$1
    shift
    rm -f status.txt
    runs=$((runs + 1))
    server="$work/tmux-$runs"
    tmux -S "$server" -f /dev/null new-session -d -x 100 -y 30 \
        "trap : INT; cd '$work' && stty -g >stty_before.txt && env -u DISPLAY -u WAYLAND_DISPLAY $settings '$prog' $* 2>err.txt; s=\$?; stty -g >stty_after.txt; echo \$s >status.txt; sleep 30"
}

# wait_for TEXT: until the pane shows TEXT (at most 10 seconds).
wait_for() {
    for _ in $(seq 100); do
        tmux -S "$server" capture-pane -p | grep -qF -- "$1" && return 0
        sleep 0.1
    done
    return 1
}

# finished: until the program has ended (at most 10 seconds).
finished() {
    for _ in $(seq 100); do
        [ -s status.txt ] && return 0
        sleep 0.1
    done
    return 1
}

start "" missing.me
check "a fatal error ends it at once" 'finished'
check "with status 1" '[ "$(cat status.txt)" = 1 ]'
check "the message on standard error" \
    '[ "$(cat err.txt)" = "$(printf "Fatal error in PELTRANE\n\nCould not open file missing.me: No such file or directory")" ]'
check "and the terminal as it was" 'cmp -s stty_before.txt stty_after.txt'

printf 'q\n' >quit.txt
printf 'x\n' >bad.me
start FG_DISPLAY=nonsense bad.me quit.txt
check "a bad display ends it" 'finished'
check "with status 1" '[ "$(cat status.txt)" = 1 ]'
check "and is reported" 'grep -q "Unrecognised display type" err.txt'

cat >sales.me <<'DATA'
TITLEG:Region
TITLEG:North
TITLEG:South
1,2:1990
3,4:1991
DATA

start PELTRANE_MONITOR=offscreen sales.me
check "offscreen it says where the keys come from" \
    'for _ in $(seq 100); do grep -q "keys come from this terminal" err.txt 2>/dev/null && break; sleep 0.1; done; [ "$(wc -l <err.txt)" = 1 ]'
tmux -S "$server" send-keys v s l 3 x m m
sleep 0.3
check "command keys do not end it" '[ ! -e status.txt ]'
tmux -S "$server" send-keys q
check "q ends it" 'finished'
check "with status 0" '[ "$(cat status.txt)" = 0 ]'
check "and the terminal as it was" 'cmp -s stty_before.txt stty_after.txt'

printf 's\n' >scatter.txt
start "" sales.me scatter.txt
sleep 0.5
check "the terminal takes over when the script runs out" '[ ! -e status.txt ]'
tmux -S "$server" send-keys Q
check "Q ends it" 'finished'
check "with status 0" '[ "$(cat status.txt)" = 0 ]'

start "" sales.me
sleep 0.5
tmux -S "$server" send-keys F 1 o u t . m s p Enter Escape
for _ in $(seq 100); do [ -s out.msp ] && break; sleep 0.1; done
sleep 0.3
tmux -S "$server" send-keys C-c
check "Ctrl-C ends it" 'finished'
check "as interrupted" '[ "$(cat status.txt)" = 130 ]'
check "and the terminal as it was" 'cmp -s stty_before.txt stty_after.txt'
check "after the picture typed at the prompt was saved" '[ -s out.msp ]'

# Keys typed in a UTF-8 terminal enter as their code page 437 characters and
# are saved back as UTF-8 (a file of plain ASCII is UTF-8).
start "" sales.me
sleep 0.5
tmux -S "$server" send-keys T 6 2
LC_ALL=C.UTF-8 tmux -S "$server" send-keys -l 'Umsätze ±5°'
tmux -S "$server" send-keys Enter Enter Enter F 2 BSpace BSpace BSpace BSpace BSpace BSpace BSpace BSpace \
    t y p e d . m e Enter Escape
sleep 0.5
tmux -S "$server" send-keys Q
check "after UTF-8 keys Q ends it" 'finished'
check "the typed title is saved as UTF-8" 'grep -qxF "TITLEC:Umsätze ±5°" typed.me'

# A beep in a terminal: the terminal's bell, and the sound device is never
# opened (no sound library is loaded).
if command -v strace >/dev/null; then
    runs=$((runs + 1))
    server="$work/tmux-$runs"
    rm -f status.txt
    tmux -S "$server" -f /dev/null new-session -d -x 100 -y 30 \
        "cd '$work' && env -u DISPLAY -u WAYLAND_DISPLAY strace -f -o trace.txt -e trace=openat,write '$prog' sales.me 2>err.txt; echo \$? >status.txt; sleep 30"
    sleep 0.5
    tmux -S "$server" send-keys F 1 BSpace Escape Escape q
    check "the beep run ends" 'finished'
    check "the beep is the bell on the terminal" 'grep -qF "write(1, \"\\7\", 1)" trace.txt'
    check "and no sound library is opened" '! grep -qiE "libSDL|libasound|/dev/snd" trace.txt'
fi

finish
