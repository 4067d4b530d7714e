#!/usr/bin/env bash
# The resident pop-up in a real terminal: corbisal runs in a tmux pane, keys
# are sent with send-keys, the screen is read with capture-pane.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

: "${CORBISAL:?set CORBISAL to the corbisal executable}"
CORBISAL=$(realpath "$CORBISAL")
need_tools tmux

name="corbisal-e2e-$$"
scratch=$(mktemp -d)
chmod 700 "$scratch"
t() { tmux -L "$name" -f /dev/null "$@"; }
cleanup() {
    t kill-server 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

screen_now() { t capture-pane -p -t e2e; }

fail() {
    echo "FAIL: $1"
    echo "---- screen ----"
    screen_now || true
    echo "----------------"
    exit 1
}

# Waits (at most ten seconds) until the screen holds the text.
wait_for() {
    for _ in $(seq 200); do
        if screen_now | grep -qF -- "$1"; then return 0; fi
        sleep 0.05
    done
    fail "not seen: $1"
}

# Waits until the screen no longer holds the text.
wait_gone() {
    for _ in $(seq 200); do
        if ! screen_now | grep -qF -- "$1"; then return 0; fi
        sleep 0.05
    done
    fail "still seen: $1"
}

row() { screen_now | sed -n "$(($1 + 1))p"; }

hot_key() { t send-keys -t e2e -H 1b 5b 31 33 3b 32 75; }

bindir="$scratch/bin"
mkdir "$bindir"
ln -s "$(realpath "$CORBISAL")" "$bindir/corbisal"
t new-session -d -s e2e -x 80 -y 25 \
    "env PATH=$bindir:\$PATH SHELL=/bin/sh PS1='$ ' ENV= XDG_RUNTIME_DIR=$scratch corbisal"
wait_for "CORBISAL has now been loaded into memory."
wait_for '$'   # the prompt (capture-pane drops trailing blanks)

# The help names the hot key that works inside tmux, and every command as
# it is typed here.
help_lines=$(screen_now | sed -n '6,7p;13,18p;20,21p')
expected_lines="or from the shell. To use it simply type out a calculation, position the
cursor directly after it and then press F12. The answer will be
The format for the calculation is given in the manual page corbisal(1).

To remove CORBISAL from memory enter:     corbisal /r
To see examples of calculations enter:    corbisal /e
Calculations can instead be entered on the command line, eg:
corbisal '3+4*5.76-sin(4)'
Inside tmux, Esc closes the box only after tmux's escape-time, 500 ms
unless set shorter: 'set -sg escape-time 10' in ~/.tmux.conf."
[ "$help_lines" = "$expected_lines" ] || fail "help lines: [$help_lines]"
# The command the help shows, typed as it stands, works.
t send-keys -t e2e -l "$(screen_now | sed -n '18p')"
t send-keys -t e2e Enter
wait_for "= 26.796802"
t send-keys -t e2e "clear" Enter
wait_gone "= 26.796802"

# A calculation at the prompt, then the hot key: the box over the middle of the screen.
t send-keys -t e2e -l "3+4"
wait_for '$ 3+4'
before=$(screen_now)
hot_key
wait_for "Press Esc to clear this box"   # the last text of the box
[[ "$(row 5)" == *"╔═════════ CORBISAL ══════════╗"* ]] || fail "box top"
[[ "$(row 7)" == *"║ 3+4                         ║"* ]] || fail "calculation line"
[[ "$(row 8)" == *"║ = 7                         ║"* ]] || fail "result line"
[[ "$(row 10)" == *"║ Press Enter to copy result  ║"* ]] || fail "enter hint"
[[ "$(row 11)" == *"║ Press Esc to clear this box ║"* ]] || fail "esc hint"
[[ "$(row 12)" == *"╚═════════════════════════════╝"* ]] || fail "box bottom"
for r in 5 6 7 8 9 10 11 12; do
    [ "$(row $r | cut -c1-24 | sed 's/ *$//')" = "$(sed -n "$((r + 1))p" <<<"$before" | cut -c1-24 | sed 's/ *$//')" ] ||
        fail "row $r changed left of the box"
done

# Esc: the screen exactly as before.
t send-keys -t e2e Escape
for _ in $(seq 100); do
    [ "$(screen_now)" = "$before" ] && break
    sleep 0.05
done
[ "$(screen_now)" = "$before" ] || fail "Esc did not restore the screen"

# Enter: the result typed after the calculation.
hot_key
wait_for "Press Esc to clear this box"
t send-keys -t e2e Enter
wait_for '$ 3+4= 7'
wait_gone "CORBISAL ═"

# Another key: the box stays, the hint lines are blank.
t send-keys -t e2e C-u
t send-keys -t e2e -l "x=2*3.5"
wait_for '$ x=2*3.5'
hot_key
wait_for "Press Esc to clear this box"
[[ "$(row 9)" == *"║ X=2*3.5"* ]] || fail "syntax error text"
[[ "$(row 10)" != *"Press Enter"* ]] || fail "enter hint after an error"
t send-keys -t e2e q
for _ in $(seq 100); do
    [[ "$(row 11)" == *"║                             ║"* ]] && break
    sleep 0.05
done
[[ "$(row 10)" == *"║                             ║"* ]] || fail "hint line 10 not blanked"
[[ "$(row 11)" == *"║                             ║"* ]] || fail "hint line 11 not blanked"
[[ "$(row 8)" == *"║ Error: syntax error -"* ]] || fail "box not left standing"

# F12 opens the box inside tmux as well.
t send-keys -t e2e C-u
t send-keys -t e2e -l "6*7"
wait_for '$ 6*7'
t send-keys -t e2e F12
wait_for "Press Esc to clear this box"
[[ "$(row 8)" == *"║ = 42"* ]] || fail "F12: result line"
t send-keys -t e2e Escape
wait_gone "CORBISAL ═"

# A second copy inside refuses to load.
t send-keys -t e2e C-u
t send-keys -t e2e "clear; $CORBISAL; echo status=\$?" Enter
wait_for "Cannot load CORBISAL, program already loaded!"
wait_for "status=1"

# Removal, then the hot key reaches the inner program unchanged.
t send-keys -t e2e "clear; $CORBISAL /r; echo status=\$?" Enter
wait_for "CORBISAL removed from memory"
wait_for "status=0"
t send-keys -t e2e "clear; cat -v" Enter
sleep 0.2
hot_key
t send-keys -t e2e Enter
wait_for '^[[13;2u'
screen_now | grep -qF "CORBISAL ═" && fail "a box after removal"
t send-keys -t e2e C-c
# Ctrl-C flushes what is typed ahead: wait for the shell's prompt first.
for _ in $(seq 200); do
    [ "$(screen_now | grep -v '^$' | tail -1)" = '$' ] && break
    sleep 0.05
done
t send-keys -t e2e "clear; $CORBISAL /r; echo status=\$?" Enter
wait_for "Cannot remove CORBISAL, not loaded!"
wait_for "status=1"

# The shell ends: the host ends with it and the pane closes.
t send-keys -t e2e "exit" Enter
for _ in $(seq 100); do
    t has-session -t e2e 2>/dev/null || break
    sleep 0.05
done
t has-session -t e2e 2>/dev/null && fail "the host did not end with its shell"

# A named key that tmux cannot hand on: the help says why and names F12,
# and F12 opens the box; a junk name is shown with its escape visible.
for named in ctrl+alt+c $'\e[2Jjunk'; do
    t new-session -d -s named -x 80 -y 25 \
        "env PATH=$bindir:\$PATH SHELL=/bin/sh PS1='$ ' ENV= XDG_RUNTIME_DIR=$scratch CORBISAL_HOTKEY='$named' corbisal"
    for _ in $(seq 200); do
        t capture-pane -p -t named | grep -q '^\$' && break
        sleep 0.05
    done
    shown=$(t capture-pane -p -t named | tr '\n' ' ' | tr -s ' ')
    if [ "$named" = ctrl+alt+c ]; then
        note="CORBISAL_HOTKEY=ctrl+alt+c: Ctrl-Alt-C cannot reach CORBISAL here: tmux drops Ctrl-Alt with a letter or digit. F12 is the hot key instead."
    else
        note='CORBISAL_HOTKEY=^[[2Jjunk: "^[[2jjunk" is no key name (F1 to F12, or a letter or digit with alt). F12 is the hot key instead.'
    fi
    [[ "$shown" == *"$note"* ]] || fail "CORBISAL_HOTKEY=$named: the help says [$shown]"
    [[ "$shown" == *"and then press F12. The answer"* ]] || fail "CORBISAL_HOTKEY=$named: the help does not name F12"
    t send-keys -t named -l "6*7"
    t send-keys -t named F12
    for _ in $(seq 200); do
        t capture-pane -p -t named | grep -qF "= 42" && break
        sleep 0.05
    done
    t capture-pane -p -t named | grep -qF "= 42" || fail "CORBISAL_HOTKEY=$named: F12 opens no box"
    t kill-session -t named
done

# A shell that cannot be started: the reason on standard error, status 1.
t new-session -d -s noshell -x 80 -y 25 \
    "env SHELL=/nonexistent/shell XDG_RUNTIME_DIR=$scratch $CORBISAL 2>$scratch/noshell.err; echo \$? >$scratch/noshell.status"
for _ in $(seq 100); do [ -s "$scratch/noshell.status" ] && break; sleep 0.05; done
[ "$(cat "$scratch/noshell.status" 2>/dev/null)" = 1 ] || fail "unstartable shell: status $(cat "$scratch/noshell.status" 2>/dev/null)"
grep -qx "corbisal: cannot start /nonexistent/shell: No such file or directory" "$scratch/noshell.err" ||
    fail "unstartable shell: [$(cat "$scratch/noshell.err")]"
[ -z "$(ls "$scratch" | grep '\.sock$')" ] || fail "unstartable shell left a socket"

# Without XDG_RUNTIME_DIR: a folder named for the user id, taken first by
# another user, stops nothing; a host killed with SIGKILL leaves a socket
# that the next start removes.
tmp="$scratch/tmp"
mkdir -m 1777 "$tmp"
mkdir -m 0777 "$tmp/corbisal-$(id -u)"
start_host() {
    t new-session -d -s "$1" -x 80 -y 25 \
        "env -u XDG_RUNTIME_DIR TMPDIR=$tmp SHELL=/bin/sh PS1='$ ' ENV= $CORBISAL"
    for _ in $(seq 200); do
        t capture-pane -p -t "$1" | grep -q '^\$' && return 0
        sleep 0.05
    done
    fail "$1: no prompt"
}
start_host first
sockets=$(find "$tmp" -name 'corbisal-*.sock')
[ "$(echo "$sockets" | grep -c .)" = 1 ] || fail "first host: sockets [$sockets]"
[ "$(stat -c %a "$(dirname "$sockets")")" = 700 ] || fail "socket folder is not private"
host_pid=$(basename "$sockets" .sock)
host_pid=${host_pid#corbisal-}
kill -KILL "$host_pid"
t kill-session -t first 2>/dev/null || true
start_host second
[ ! -e "$sockets" ] || fail "the dead host's socket was not removed: $sockets"
[ "$(find "$tmp" -name 'corbisal-*.sock' | grep -c .)" = 1 ] || fail "second host: $(find "$tmp" -name '*.sock')"
t kill-session -t second 2>/dev/null || true

echo "resident tmux end-to-end: ok"
