#!/usr/bin/env bash
# The calculator's command line as a whole process: results, reports and
# exit statuses, help and examples texts, long calculations, and the wait
# one calculation a line from standard input.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
: "${CORBISAL:?path of the corbisal binary}"
export LANG=C LC_ALL= LC_CTYPE=

# capture ARGS...: runs the calculator on this standard input; sets out,
# err (each kept whole, line ends included) and status.
capture() {
  local o e
  o=$(mktemp) e=$(mktemp)
  timeout 10 "$CORBISAL" "$@" >"$o" 2>"$e"
  status=$?
  out=$(cat "$o"; echo x) out=${out%x}
  err=$(cat "$e"; echo x) err=${err%x}
  rm -f "$o" "$e"
}

# run ARGS...: the same with no standard input (never a terminal).
run() { capture "$@" </dev/null; }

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

# Reports: status | standard error | calculation (each report ends its line)
while IFS='|' read -r code expected calc; do
  run "$calc"
  printf -v expected '%b' "$expected"
  [ "$status" -eq "$code" ] || fail "$calc: status $status, expected $code"
  [ "$err" = "$expected" ] || fail "$calc: reported [$err], expected [$expected]"
  [ -z "$out" ] || fail "$calc: printed [$out]"
done <<'TABLE'
1|Error: syntax error -\n/\n|/r x
1|Error: syntax error -\n+\n|+3
1|Error: syntax error -\n)\n|(3+4))
1|Error: syntax error -\n|3+
1|Error: syntax error -\nX+1\n|x+1
1|Error: syntax error -\nXP(1)\n|2EXP(1)
2|Error: missing )\n|(2
3|Error: blank line\n|
3|Error: blank line\n|   
4|Mathematical error in\nfunction log()\n(singularity)\n|ln0
4|Mathematical error in\nfunction log()\n(domain error)\n|LN(0-1)
4|Mathematical error in\nfunction log10()\n(singularity)\n|LOG0
4|Mathematical error in\nfunction asin()\n(domain error)\n|ARCSIN2
4|Mathematical error in\nfunction exp()\n(overflow)\n|EXP710
4|Mathematical error in\nfunction exp()\n(underflow)\n|EXP(0-710)
4|Mathematical error in\nfunction pow()\n(domain error)\n|0POW0
4|Mathematical error in\nfunction mod()\n(domain error)\n|7MOD0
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
[ "$status" -eq 1 ] && [ "$err" = $'Error: syntax error -\n\xe9+1\n' ] || fail "byte 0xE9: [$err]"
# In a UTF-8 locale the argument is read as UTF-8 and shown as UTF-8 again.
out=$(LANG=C.UTF-8 "$CORBISAL" "3é+1" 2>&1 </dev/null)
[ "$out" = $'Error: syntax error -\né+1' ] || fail "UTF-8 argument: [$out]"

examples_text() {
  local block=$1
  printf '\n                 CORBISAL example calculations\n\n'
  printf '   1+1/2-4*5%s\n' "$block"
  printf '            ^position cursor here, then press F12\n'
  printf '             (or Shift-Ctrl-M where the terminal tells it from Enter)\n\n'
  printf '   6pow3       \t\t\t\t\t6 cubed\n'
  printf '   2pow(1/2)   \t\t\t\t\tsquare root of 2\n'
  printf '   cos0.5 \t\t\t\t\tcosin of 0.5 radians\n'
  printf '   2*arcsin(1)\t\t\t\t\tshould be pi\n'
  printf '   ln(3/4)\t\t\t\t\tnatural log of 3/4\n'
  printf '   exp(0-2)\t\t\t\t\te to the power of -2\n'
  printf '   lfact(4)\t\t\t\t\tnatural log of factorial 4 \n'
  printf '   2pow3.6+exp(lfact(5))/2.8+cos(3.3-2*ln4)  \tetc.....\n\n'
  printf '   For full details of syntax see the manual page corbisal(1).\n   \n\n\n\n'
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
  capture < <(printf '%b' "$1")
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
# A long line of bytes that continue no UTF-8 character: each one is kept (as
# a character of its own), so the line is refused as too long, not copied.
LANG=C.UTF-8 capture < <(head -c 600 /dev/zero | tr '\0' '\200'; echo)
[ "$status" -eq 1 ] && [[ "$err" == *" characters long; at most 121 fit"* ]] ||
  fail "600 stray continuation bytes: status $status [$err]"
if printf '3+4\n' | "$CORBISAL" >/dev/full 2>/dev/null; then
  fail "standard input mode: an answer to a full device reported success"
fi

# Each line read from standard input gives the status, answer and report
# that the command line gives for the same text: lines with more than one
# report, and lines made of random tokens.
pipe_lines=$(mktemp)
{
  printf '%s\n' '(3!)' '()' '(((((' '+3' '(3+4' '(3+4))' 'ln0+(2' '(ln0' 'ARCSIN2+LN0' '((1)' \
    '3+' '!' '2EXP(1)' '7MOD0*(' 'E5' '1/0' '((2)))' 'lfact(0-1)' '--3' 'pow2'
  awk 'BEGIN {
    srand(23)
    n = split("( ) ( ) ! - + * / MOD POW PX 3 0 1.5 2 ln sin lfact ARCSIN x . E = <", t, " ")
    for (i = 0; i < 300; i++) {
      line = ""
      k = 1 + int(rand() * 7)
      for (j = 0; j < k; j++) line = line t[1 + int(rand() * n)]
      print line
    }
  }'
} >"$pipe_lines"
mismatches=0
while IFS= read -r line; do
  run "$line"
  cli_status=$status cli_out=$out cli_err=$err
  capture < <(printf '%s\n' "$line")
  if [ "$status" != "$cli_status" ] || [ "$out" != "$cli_out" ] || [ "$err" != "$cli_err" ]; then
    fail "line [$line]: standard input gives status $status [$out] [$err], the command line $cli_status [$cli_out] [$cli_err]"
    mismatches=$((mismatches + 1))
    [ "$mismatches" -lt 5 ] || break
  fi
done <"$pipe_lines"
# All of them in one run: the first failing line's status, every answer.
expected_status=0
while IFS= read -r line; do
  run "$line"
  [ "$status" -ne 0 ] && { expected_status=$status; break; }
done <"$pipe_lines"
expected_answers=$(while IFS= read -r line; do "$CORBISAL" "$line" 2>/dev/null </dev/null; done <"$pipe_lines")
answers=$("$CORBISAL" <"$pipe_lines" 2>/dev/null)
status=$?
[ "$status" = "$expected_status" ] || fail "the table in one run: status $status, expected $expected_status"
[ "$answers" = "$expected_answers" ] || fail "the table in one run: the answers differ"
rm -f "$pipe_lines"

# A NUL byte in a line is an error naming the line; escape sequences in
# calculations reach standard error visibly, never raw.
stdin_case '2*3\n1+1\0junk\n4\n' '= 6\n= 4\n' 'corbisal: line 2: a NUL byte in the calculation 1+1^@junk\n' 1
stdin_case '\e]0;pwn\a\n' '' 'Error: syntax error -\n^[]0;PWN^G\n' 1
run $'3\e[2J4'
[ "$status" -eq 1 ] && [ "$err" = $'Error: syntax error -\n^[[2J4\n' ] || fail "escape in an argument: [$err]"

# A line of any length is one calculation: a million blanks are dropped; a
# long calculation is refused with its true length.
out=$({ printf '%1000000s' ''; printf '1+1\n'; } | "$CORBISAL" 2>&1)
[ "$out" = "= 2" ] || fail "a million blanks before 1+1: [${out:0:80}]"
err=$({ printf '1'; for _ in $(seq 2000); do printf '+1'; done; printf '\n'; } | "$CORBISAL" 2>&1 >/dev/null)
[ "$err" = "corbisal: the calculation is 4001 characters long; at most 121 fit" ] || fail "4001 characters: [$err]"

# Answers are buffered for a pipe, yet a program that sends one line and
# waits gets its answer before it sends the next.
/usr/bin/python3 - "$CORBISAL" <<'PY' || fail "one line at a time (see above)"
import select, subprocess, sys
p = subprocess.Popen([sys.argv[1]], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
for line, answer in ((b"1+1\n", b"= 2\n"), (b"2*3\n", b"= 6\n")):
    p.stdin.write(line)
    p.stdin.flush()
    ready, _, _ = select.select([p.stdout], [], [], 5)
    if not ready:
        print("no answer to", line, "while the pipe stays open")
        p.kill()
        sys.exit(1)
    got = p.stdout.readline()
    if got != answer:
        print("answer", got, "for", line)
        sys.exit(1)
p.stdin.close()
sys.exit(p.wait())
PY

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
# The reading ends when the program does (its terminal closes); a program
# that waits for a key is still there after ten seconds.
shown = read_all(fd, 10.0)
for _ in range(40):
    done, status = os.waitpid(pid, os.WNOHANG)
    if done:
        break
    time.sleep(0.05)
if done == 0:
    print("ln0 on a terminal waits for a key"); ok = False
    os.write(fd, b"k")
    _, status = os.waitpid(pid, 0)
if os.WEXITSTATUS(status) != 4:
    print("ln0 on a terminal: status", os.WEXITSTATUS(status)); ok = False
if b"function log()" not in shown:
    print("ln0 on a terminal showed", shown); ok = False

pid, fd = spawn("/e")
shown = read_all(fd, 10.0)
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
  [ "$status" -eq 4 ] && [ "$err" = "Mathematical error in"$'\n'"$cause"$'\n' ] && [ -z "$out" ] ||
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
