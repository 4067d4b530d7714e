#!/usr/bin/env bash
# Input that is no text, and user text in messages, as a user meets them: a
# NUL byte in a data file or a keystroke script is an error naming the file
# and the line (peltrane /dev/zero ends with it); a file name with control
# characters in a script is refused; no message writes a user's control
# characters raw to the terminal.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
: "${PELTRANE:?set PELTRANE to the peltrane binary}" "${TASSELIN:?set TASSELIN to the tasselin binary}"
peltrane=$(realpath "$PELTRANE")
tasselin=$(realpath "$TASSELIN")
unset DISPLAY WAYLAND_DISPLAY FG_DISPLAY
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
# run STATUS COMMAND...: the status it ends with (within 20 seconds).
run() {
    local status="$1"
    shift
    timeout 20 "$@" </dev/null >out.txt 2>err.txt
    local got=$?
    [ "$got" -eq "$status" ] && return 0
    echo "  $* exited $got: $(head -c 300 err.txt | cat -v)"
    return 1
}
has() { grep -qF -- "$1" err.txt; }
# No byte of standard error is ESC or BEL.
no_raw_controls() { ! grep -q $'[\e\a]' err.txt; }

printf 'TITLEG:\nTITLEG:North\n1\n' >good.me
printf 'q\n' >quit.keys

# --- NUL bytes --------------------------------------------------------------------
head -c 4096 /dev/zero >zeros.me
check "a data file of NUL bytes: an error at line 1, status 1" \
    'run 1 "$peltrane" zeros.me quit.keys && has "zeros.me:1: NUL byte in the file"'
printf 'TITLE:Sales\nTITLEG:\nTITLEG:North\n1\n2\0junk\n' >late.me
check "a NUL byte further on names its line" \
    'run 1 "$peltrane" late.me quit.keys && has "late.me:5: NUL byte in the file"'
check "peltrane /dev/zero ends, with that error" \
    'run 1 "$peltrane" /dev/zero quit.keys && has "/dev/zero:1: NUL byte in the file"'
check "and so does a data file of NUL bytes on standard input" \
    'timeout 20 "$peltrane" - quit.keys <zeros.me >out.txt 2>err.txt; [ $? -eq 1 ] && has "(standard input):1: NUL"'
printf 'v\ns\0\nq\n' >nul.keys
check "a NUL byte in the keystroke script: an error at its line, status 1" \
    'run 1 "$peltrane" good.me nul.keys && has "nul.keys:2: NUL byte in the keystroke script"'

# --- file names with control characters ---------------------------------------------
printf 'F2\nnew\033]0;x\007.me\n^Q\n' >name.keys
check "a file name with control characters from the script is refused" \
    'run 0 "$peltrane" good.me name.keys && has "a file name holds control characters: new^[]0;x^G.me" &&
     [ "$(ls -A | grep -c "^new")" = 0 ]'
check "and shown visibly" 'no_raw_controls'

# --- user text in messages ------------------------------------------------------------
check "peltrane: a data file name with escapes is shown visibly" \
    'run 1 "$peltrane" $'"'"'\e]0;x\a'"'"' && has "Could not open file ^[]0;x^G" && no_raw_controls'
check "peltrane: an option value with escapes" \
    'run 1 "$peltrane" --kind=$'"'"'\e[2J'"'"' good.me && has "--kind=^[[2J" && no_raw_controls'
check "tasselin: a picture name with escapes" \
    'run 1 "$tasselin" $'"'"'\e[2Jx.msp'"'"' && has "Could not open ^[[2Jx.msp" && no_raw_controls'
check "tasselin: an unknown option with escapes" \
    'run 1 "$tasselin" $'"'"'-\e[2J'"'"' && no_raw_controls'

finish
