#!/usr/bin/env bash
# libvterm as the calculator meets it: a calculation maps it not at all;
# with libvterm missing (a stub of its name without its functions first on
# the library path), calculations on the command line and from a pipe work
# as before, and going resident says which package to install.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
: "${CORBISAL:?CORBISAL must name the binary}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

for run in "corbisal 1|$CORBISAL 1" "corbisal /E|$CORBISAL /E"; do
  read -r -a command <<<"${run#*|}"
  libs="$(mapped "${command[@]}")"
  [[ "$libs" != *libvterm* ]] || fail "${run%%|*} maps libvterm"
done
libs="$(printf '2*3\n' | LD_DEBUG=libs "$CORBISAL" 2>&1 >/dev/null | sed -n 's/.*calling init: //p')"
[[ "$libs" != *libvterm* ]] || fail "a calculation from a pipe maps libvterm"

# on_terminal STDERR COMMAND...: runs COMMAND with a new terminal on its
# standard input and output, standard error to the file STDERR; its status.
on_terminal() {
  python3 - "$@" <<'PY'
import os, pty, subprocess, sys
master, slave = pty.openpty()
with open(sys.argv[1], "wb") as err:
    try:
        status = subprocess.run(sys.argv[2:], stdin=slave, stdout=slave, stderr=err, timeout=20).returncode
    except subprocess.TimeoutExpired:
        status = 124
sys.exit(status)
PY
}

have_compiler || skip "no C compiler to build the stub library"
stub_library libvterm.so.0
without=(env LD_LIBRARY_PATH="$work/stub")
# The stub is what the loader finds when the library is asked for.
on_terminal stderr env LD_DEBUG=libs LD_LIBRARY_PATH="$work/stub" "$CORBISAL"
grep -q "stub/libvterm.so.0" stderr || fail "the stub is not the libvterm the loader finds: $(cat stderr)"

# Calculations, on the command line and from a pipe: the same answers and
# status, nothing on standard error.
for case in "1+1|0" "2+|1" "log(-1)|4"; do
  IFS='|' read -r expression status <<<"$case"
  "$CORBISAL" "$expression" >expected 2>expected.err
  "${without[@]}" "$CORBISAL" "$expression" >got 2>got.err
  got=$?
  [ "$got" -eq "$status" ] || fail "corbisal '$expression' without libvterm: status $got, expected $status"
  cmp -s expected got && cmp -s expected.err got.err ||
    fail "corbisal '$expression' without libvterm: $(cat got got.err)"
done
printf '1+1\n2*3\n' | "$CORBISAL" >expected
printf '1+1\n2*3\n' | "${without[@]}" "$CORBISAL" >got 2>stderr || fail "pipe without libvterm: status $?"
cmp -s expected got || fail "pipe without libvterm: $(cat got)"
[ -s stderr ] && fail "pipe without libvterm: stderr $(cat stderr)"

# Going resident: the reason and the package, status 1, and no help shown
# for hot keys that cannot work.
on_terminal stderr "${without[@]}" "$CORBISAL"
check "going resident without libvterm: status 1" '[ $? -eq 1 ]'
[ "$(cat stderr)" = "corbisal: going resident needs the terminal library, which is not installed: sudo apt-get install libvterm0" ] ||
  fail "going resident without libvterm said: $(cat stderr)"
finish
