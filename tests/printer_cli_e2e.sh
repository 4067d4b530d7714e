#!/usr/bin/env bash
# TASSELIN as a whole process: printer bytes of every layout compared with an
# independent encoder, the option grammar, every error exit, and PRN/LPT1
# going to a fake spooler.
set -uo pipefail
: "${TASSELIN:?TASSELIN must name the binary}"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
cd "$work"
python3 "$here/printer_escp.py" "$work"
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Prefix of the command, such as env PATH=...
with=()

# run EXPECTED_STATUS EXPECTED_MESSAGE ARGS...: the message ("" for none) is
# expected inside the error banner on stdout, byte for byte.
run() {
  local status="$1" message="$2"
  shift 2
  "${with[@]}" "$TASSELIN" "$@" >stdout 2>stderr </dev/null
  local got=$?
  [ "$got" -eq "$status" ] || fail "tasselin $* exited $got, expected $status"
  if [ -z "$message" ]; then
    : >expected.stdout
  else
    printf '\n\nError in KOVAL:\n\n%s\n\n' "$message" >expected.stdout
  fi
  cmp -s expected.stdout stdout || fail "tasselin $*: stdout was $(od -c stdout | head -5)"
}

# Printer bytes of each layout and option set.
for picture in random cga black ones; do
  for case in "default:" "P:/P" "H:/H" "PD:/P /D" "HD:-h -d" "S0F0:/S0 /F0" "IL24S2:/I /l24 /s2"; do
    tag="${case%%:*}"
    read -r -a opts <<<"${case#*:}"
    run 0 "" "$picture.msp" "out.$tag" "${opts[@]}"
    cmp -s "out.$tag" "$picture.$tag.expected" || fail "$picture with ${opts[*]:-no options}: printer bytes differ"
  done
done

# Options before, between and after the names; /H wins over /P; /X ignored.
run 0 "" /H random.msp before.prn
run 0 "" random.msp /X between.prn /P /h
run 0 "" random.msp after.prn -H
cmp -s before.prn random.H.expected || fail "/H before the names"
cmp -s between.prn random.H.expected || fail "/H between the names"
cmp -s after.prn random.H.expected || fail "-H after the names"
# Three names: the last is the output. Absolute paths are names.
run 0 "" random.msp b.prn c.prn
[ -e b.prn ] && fail "three names: b.prn was written"
cmp -s c.prn random.default.expected || fail "three names: c.prn"
run 0 "" "$work/random.msp" "$work/abs.prn" /P
cmp -s abs.prn random.P.expected || fail "absolute paths"

# Usage: no arguments, or only options.
for args in "" "/P /S3"; do
  # shellcheck disable=SC2086
  "$TASSELIN" $args >stdout 2>stderr </dev/null
  [ $? -eq 1 ] || fail "usage ($args): status"
  printf 'Usage:\n TASSELIN mspfile [outfile] [/I /P /Sx /Lx /F0 /H /D]' | cmp -s - stderr || fail "usage ($args): text"
  [ -s stdout ] && fail "usage ($args): stdout not empty"
done

# Error exits.
head -c 20 random.msp >short-header.msp
python3 -c "
import sys; sys.path.insert(0, '$here')
from printer_escp import msp_bytes
open('height0.msp','wb').write(msp_bytes(640, 0, b''))
open('width7.msp','wb').write(msp_bytes(7, 10, bytes(10)))
open('huge.msp','wb').write(msp_bytes(65535, 65535, bytes(4000)))
open('short.msp','wb').write(msp_bytes(640, 200, bytes(15999)))
"
run 1 "Could not open missing.msp" missing.msp out.prn
run 1 "Could not open short-header.msp" short-header.msp out.prn
rm -f out.prn
run 2 "Out of memory" height0.msp out.prn
run 2 "Out of memory" width7.msp out.prn
[ -e out.prn ] && fail "out of memory: the output was created"
run 3 "Could not open nodir/out.prn"$'\n' random.msp nodir/out.prn
run 3 "Could not open $work"$'\n' random.msp "$work"
cp random.msp keep.msp
run 3 "Could not open keep.msp: it is the MSP file itself"$'\n' keep.msp keep.msp
cmp -s keep.msp random.msp || fail "output = input destroyed the input"
run 4 "Error reading file" short.msp out.prn
[ -e out.prn ] && [ ! -s out.prn ] || fail "read error: the output should exist and be empty"
run 4 "Error reading file" huge.msp out.prn
# A header claiming 65535 x 65535 costs no more memory than the file holds.
if [ -x /usr/bin/time ]; then
  /usr/bin/time -f %M -o rss "$TASSELIN" huge.msp out.prn >stdout </dev/null
  [ "$(tail -n 1 rss)" -lt 20000 ] || fail "huge header used $(tail -n 1 rss) KB"
fi
run 5 "Error writing file" random.msp /dev/full

# The printer device goes to "lp -o raw" on the spooler's standard input.
mkdir fakebin
cat >fakebin/lp <<'SH'
#!/bin/sh
printf '%s\n' "$@" >"$FAKE_LP_DIR/lp.args"
cat >"$FAKE_LP_DIR/lp.bytes"
exit "${FAKE_LP_STATUS:-0}"
SH
chmod +x fakebin/lp
export FAKE_LP_DIR="$work"
for device in PRN prn: LPT1 lpt1: Lpt1; do
  rm -f lp.bytes lp.args
  with=(env PATH="$work/fakebin:$PATH")
  run 0 "" random.msp "$device" /P
  cmp -s lp.bytes random.P.expected || fail "$device: spooled bytes"
  printf -- '-o\nraw\n' | cmp -s - lp.args || fail "$device: lp arguments were $(cat lp.args 2>/dev/null)"
done
run 0 "" random.msp
cmp -s lp.bytes random.default.expected || fail "default output PRN"
with=(env PATH="$work/fakebin:$PATH" FAKE_LP_STATUS=1)
run 5 "Error writing file" random.msp PRN
mkdir emptybin
with=(env PATH="$work/emptybin")
run 3 "Could not open LPT1:"$'\n' random.msp LPT1:

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "all TASSELIN end-to-end cases passed"
