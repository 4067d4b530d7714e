#!/usr/bin/env bash
# The calculator's command line as a whole process: results, reports and
# exit statuses, help and examples texts, long calculations, and the wait
# one calculation a line from standard input.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
: "${CORBISAL:?path of the corbisal binary}"
export LANG=C LC_ALL= LC_CTYPE=

# run ARGS...: sets out, err, status (standard input is never a terminal).
run() {
  local o e
  o=$(mktemp) e=$(mktemp)
  timeout 10 "$CORBISAL" "$@" </dev/null >"$o" 2>"$e"
  status=$?
  out=$(cat "$o"; echo x) out=${out%x}
  err=$(cat "$e"; echo x) err=${err%x}
  rm -f "$o" "$e"
}

# Results: calculation | standard output
while IFS='|' read -r calc expected; do
  run "$calc"
  [ "$status" -eq 0 ] || fail "$calc: status $status"
  [ "$out" = "$expected"$'\n' ] || fail "$calc: printed [$out], expected [$expected]"
  [ -z "$err" ] || fail "$calc: wrote [$err] to standard error"
done <<'TABLE'
3+4*5.76-sin(4)|= 26.796802
2pow3.6+exp(lfact(5))/2.8+cos(3.3-2*ln4)|= 55.846988
2POW3POW2|= 64
2+3MOD4|= 5
-2POW2|= 4
2--3|= 5
0.1+0.2=0.3|= 1
0&1/0|= 0
123456789-123456000|= 800
12345678|= 1.234568e+007
0.00001|= 1e-005
LFACT0|= -3.413625e-011
3.84PX1|= 0.050044
2.228PT10|= 0.050012
PN(0-1.96)|= 0.025006
1/0|= inf
0-1/0|= -inf
0/0|= nan
1E999|= inf
E5|= 0
TABLE

# The arguments are joined without spaces.
run 3 + 4
[ "$out" = $'= 7\n' ] && [ "$status" -eq 0 ] || fail "3 + 4: [$out] status $status"
run "  2*" "3 "
[ "$out" = $'= 6\n' ] || fail "joined with blanks: [$out]"

# Reports: status | standard error | calculation (reports end with no newline)
while IFS='|' read -r code expected calc; do
  run "$calc"
  printf -v expected '%b' "$expected"
  [ "$status" -eq "$code" ] || fail "$calc: status $status, expected $code"
  [ "$err" = "$expected" ] || fail "$calc: reported [$err], expected [$expected]"
  [ -z "$out" ] || fail "$calc: printed [$out]"
done <<'TABLE'
1|Error: syntax error -\n/|/r x
1|Error: syntax error -\n+|+3
1|Error: syntax error -\n)|(3+4))
1|Error: syntax error -\n|3+
1|Error: syntax error -\nX+1|x+1
1|Error: syntax error -\nXP(1)|2EXP(1)
2|Error: missing )\n|(2
3|Error: blank line\n|
3|Error: blank line\n|   
4|Mathematical error in\nfunction log()\n(singularity)|ln0
4|Mathematical error in\nfunction log()\n(domain error)|LN(0-1)
4|Mathematical error in\nfunction log10()\n(singularity)|LOG0
4|Mathematical error in\nfunction asin()\n(domain error)|ARCSIN2
4|Mathematical error in\nfunction exp()\n(overflow)|EXP710
4|Mathematical error in\nfunction exp()\n(underflow)|EXP(0-710)
4|Mathematical error in\nfunction pow()\n(domain error)|0POW0
4|Mathematical error in\nfunction mod()\n(domain error)|7MOD0
TABLE

# Long calculations: 121 characters are evaluated, 122 are refused.
long121="1$(printf '+1%.0s' $(seq 60))"
run "$long121"
[ "${#long121}" -eq 121 ] && [ "$out" = $'= 61\n' ] || fail "121 characters: [$out] status $status"
run "$long121" "+"
[ "$status" -eq 1 ] || fail "122 characters: status $status"
[ -z "$out" ] || fail "122 characters printed [$out]"
[ "$err" = $'corbisal: the calculation is 122 characters long; at most 121 fit\n' ] ||
  fail "122 characters: [$err]"

# Bytes beyond ASCII: not UTF-8 here, so reported as they came.
run "3"$'\xe9'"+1"
[ "$status" -eq 1 ] && [ "$err" = $'Error: syntax error -\n\xe9+1' ] || fail "byte 0xE9: [$err]"
# In a UTF-8 locale the argument is read as UTF-8 and shown as UTF-8 again.
out=$(LANG=C.UTF-8 "$CORBISAL" "3é+1" 2>&1 </dev/null)
[ "$out" = $'Error: syntax error -\né+1' ] || fail "UTF-8 argument: [$out]"

examples_text() {
  local block=$1
  printf '\n                 CORBISAL example calculations\n\n'
  printf '   1+1/2-4*5%s\n' "$block"
  printf '            ^position cursor here, then press Shift-Ctrl-M\n\n'
  printf '   6pow3       \t\t\t\t\t6 cubed\n'
  printf '   2pow(1/2)   \t\t\t\t\tsquare root of 2\n'
  printf '   cos0.5 \t\t\t\t\tcosin of 0.5 radians\n'
  printf '   2*arcsin(1)\t\t\t\t\tshould be pi\n'
  printf '   ln(3/4)\t\t\t\t\tnatural log of 3/4\n'
  printf '   exp(0-2)\t\t\t\t\te to the power of -2\n'
  printf '   lfact(4)\t\t\t\t\tnatural log of factorial 4 \n'
  printf '   2pow3.6+exp(lfact(5))/2.8+cos(3.3-2*ln4)  \tetc.....\n\n'
  printf '   For full details of syntax see documentation for VENDRICK.\n   \n\n\n\n'
}
for arg in /e /E; do
  run "$arg"
  [ "$status" -eq 0 ] || fail "$arg: status $status"
  expected=$(examples_text $'\xdb'; echo x) expected=${expected%x}
  [ "$out" = "$expected" ] || fail "$arg: examples text differs"
done
out=$(LANG=en_US.UTF-8 "$CORBISAL" /E </dev/null; echo x) out=${out%x}
expected=$(examples_text '█'; echo x) expected=${expected%x}
[ "$out" = "$expected" ] || fail "/E in a UTF-8 locale: the block is not U+2588"

# Standard input that is no terminal, with no calculation given: one
# calculation a line. Lines in | answers out | reports | status.
stdin_case() {
  local o e
  o=$(mktemp) e=$(mktemp)
  printf '%b' "$1" | timeout 10 "$CORBISAL" >"$o" 2>"$e"
  status=$?
  out=$(cat "$o"; echo x) out=${out%x}
  err=$(cat "$e"; echo x) err=${err%x}
  rm -f "$o" "$e"
  printf -v want_out '%b' "$2"
  printf -v want_err '%b' "$3"
  [ "$out" = "$want_out" ] || fail "stdin [$1]: printed [$out], expected [$want_out]"
  [ "$err" = "$want_err" ] || fail "stdin [$1]: reported [$err], expected [$want_err]"
  [ "$status" -eq "$4" ] || fail "stdin [$1]: status $status, expected $4"
}
while IFS='|' read -r lines answers reports code; do
  stdin_case "$lines" "$answers" "$reports" "$code"
done <<'TABLE'
3+4\n|= 7\n||0
3+4|= 7\n||0
1+1\n2*3\r\n\n  5 - 1 \n|= 2\n= 6\n= 4\n||0
ln0\n2+2\n(2\n|= 4\n|Mathematical error in\nfunction log()\n(singularity)\nError: missing )\n|4
+3\n||Error: syntax error -\n+\n|1
|||0
TABLE
long122="1$(printf '+1%.0s' $(seq 60))+"
stdin_case "$long122\n6*7\n" '= 42\n' 'corbisal: the calculation is 122 characters long; at most 121 fit\n' 1
if printf '3+4\n' | "$CORBISAL" >/dev/full 2>/dev/null; then
  fail "standard input mode: an answer to a full device reported success"
fi

run /r
[ "$status" -eq 1 ] || fail "/r without a resident copy: status $status"

run --version
[[ "$out" == corbisal\ * ]] && [ "$status" -eq 0 ] || fail "--version: [$out]"
run --help
[[ "$out" == Usage:* ]] && [ "$status" -eq 0 ] || fail "--help: [$out]"

# On a terminal a report ends the program at once (its status tells the
# caller), and the examples clear the screen first; the pseudo-terminal
# stands in for the user.
/usr/bin/python3 - "$CORBISAL" <<'PY' || fail "terminal behaviour (see above)"
import os, pty, select, sys, time
prog = sys.argv[1]

def spawn(*args):
    pid, fd = pty.fork()
    if pid == 0:
        os.environ["LANG"] = "C"
        os.execv(prog, [prog, *args])
    return pid, fd

def read_all(fd, seconds):
    data, end = b"", time.time() + seconds
    while time.time() < end:
        r, _, _ = select.select([fd], [], [], 0.05)
        if r:
            try:
                chunk = os.read(fd, 1024)
            except OSError:
                break
            if not chunk:
                break
            data += chunk
    return data

ok = True
pid, fd = spawn("ln0")
shown = read_all(fd, 0.5)
done, status = os.waitpid(pid, os.WNOHANG)
if done == 0:
    print("ln0 on a terminal waits for a key"); ok = False
    os.write(fd, b"k")
    _, status = os.waitpid(pid, 0)
if os.WEXITSTATUS(status) != 4:
    print("ln0 on a terminal: status", os.WEXITSTATUS(status)); ok = False
if b"function log()" not in shown:
    print("ln0 on a terminal showed", shown); ok = False

pid, fd = spawn("/e")
shown = read_all(fd, 1.0)
_, status = os.waitpid(pid, 0)
# First the terminal is asked how it reports keys (this one never answers).
queries = b"\x1b[?u\x1b[?4m\x1b[c"
if not shown.startswith(queries):
    print("/e on a terminal does not ask for the key reporting first:", shown[:20]); ok = False
shown = shown[len(queries):]
if b"then press F12" not in shown:
    print("/e on a terminal without key reports does not name F12"); ok = False
if not shown.startswith(b"\x1b[H\x1b[2J\r\n"):
    print("/e on a terminal does not clear the screen first:", shown[:20]); ok = False
sys.exit(0 if ok else 1)
PY

# Not on a terminal: nothing clears the screen and nothing waits.
run /E
[[ "$out" != $'\e'* ]] || fail "/E in a pipe wrote the clear-screen sequence"

# An answer or examples text that cannot be written is a failure, not a success.
if "$CORBISAL" 3+4 >/dev/full 2>/dev/null; then
  fail "writing the answer to a full device reported success"
fi
for target in full closed; do
  if [ $target = full ]; then "$CORBISAL" /e >/dev/full 2>/dev/null; else "$CORBISAL" /e >&- 2>/dev/null; fi
  [ $? -eq 1 ] || fail "/e to a $target standard output: status not 1"
done

# Infinite arguments of EXP and POW are reported as finite ones are.
while IFS='|' read -r calc cause; do
  run "$calc"
  printf -v cause '%b' "$cause"
  [ "$status" -eq 4 ] && [ "$err" = "Mathematical error in"$'\n'"$cause" ] && [ -z "$out" ] ||
    fail "$calc: status $status [$out] [$err]"
done <<'TABLE'
EXP(1/0)|function exp()\n(overflow)
2POW(1/0)|function pow()\n(overflow)
EXP(0-1/0)|function exp()\n(underflow)
(1/0)POW2|function pow()\n(overflow)
0.5POW(1/0)|function pow()\n(underflow)
TABLE

finish
echo "all calculator command-line checks passed"
