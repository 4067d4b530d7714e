#!/usr/bin/env bash
# TASSELIN as a whole process: printer bytes of every layout compared with an
# independent encoder, the option grammar, every error exit, and PRN/LPT1
# going to a fake spooler.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
: "${TASSELIN:?TASSELIN must name the binary}"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
cd "$work"
python3 "$here/printer_escp.py" "$work"


# Prefix of the command, such as env PATH=...
with=()

# run EXPECTED_STATUS EXPECTED_MESSAGE ARGS...: the message ("" for none) is
# expected inside the error banner on stderr, byte for byte, and nothing at
# all on stdout.
run() {
  local status="$1" message="$2"
  shift 2
  "${with[@]}" "$TASSELIN" "$@" >stdout 2>stderr </dev/null
  local got=$?
  [ "$got" -eq "$status" ] || fail "tasselin $* exited $got, expected $status"
  if [ -z "$message" ]; then
    : >expected.stderr
  else
    printf '\n\nError in tasselin:\n\n%s\n\n' "$message" >expected.stderr
  fi
  cmp -s expected.stderr stderr || fail "tasselin $*: stderr was $(od -c stderr | head -5)"
  [ -s stdout ] && fail "tasselin $*: stdout not empty"
}

# no_temporaries: the folder holds no temporary file of a replaced output.
no_temporaries() {
  local left
  left="$(find . -maxdepth 2 -name '.*.??????' | head -3)"
  [ -z "$left" ] || fail "$1: temporary files left: $left"
}

# Printer bytes of each layout and option set.
for picture in random cga black ones wide; do
  for case in "default:" "P:/P" "H:/H" "PD:/P /D" "HD:-h -d" "S0F0:/S0 /F0" "IL24S2:/I /l24 /s2"; do
    tag="${case%%:*}"
    read -r -a opts <<<"${case#*:}"
    run 0 "" "$picture.msp" "out.$tag" "${opts[@]}"
    cmp -s "out.$tag" "$picture.$tag.expected" || fail "$picture with ${opts[*]:-no options}: printer bytes differ"
  done
done

# Options before, between and after the names; /H wins over /P; an unknown
# option is ignored with a warning.
run 0 "" /H random.msp before.prn
run 0 "" random.msp between.prn /P /h
run 0 "" random.msp after.prn -H
cmp -s before.prn random.H.expected || fail "/H before the names"
cmp -s between.prn random.H.expected || fail "/H between the names"
cmp -s after.prn random.H.expected || fail "-H after the names"
"$TASSELIN" random.msp /X unknown.prn /H -q >stdout 2>stderr </dev/null || fail "unknown options: status $?"
printf 'tasselin: ignoring unknown option /X\ntasselin: ignoring unknown option -q\n' | cmp -s - stderr ||
  fail "unknown options: stderr was $(cat stderr)"
[ -s stdout ] && fail "unknown options: stdout not empty"
cmp -s unknown.prn random.H.expected || fail "unknown options: printer bytes"
run 0 "" "$work/random.msp" "$work/abs.prn" /P
cmp -s abs.prn random.P.expected || fail "absolute paths"

# "-" reads standard input and writes standard output; the bytes are the same.
"$TASSELIN" - - /P <random.msp >stdout 2>stderr || fail "- -: status $?"
cmp -s stdout random.P.expected || fail "- -: printer bytes"
[ -s stderr ] && fail "- -: stderr not empty"
cat random.msp | "$TASSELIN" - piped.prn /H -d 2>stderr || fail "- from a pipe: status $?"
cmp -s piped.prn random.HD.expected || fail "- from a pipe: printer bytes"
"$TASSELIN" random.msp /dev/stdout >redirected.prn 2>stderr /S0 /F0 || fail "/dev/stdout: status $?"
cmp -s redirected.prn random.S0F0.expected || fail "/dev/stdout: printer bytes"
"$TASSELIN" missing.msp /dev/stdout >redirected.prn 2>stderr
[ $? -eq 1 ] || fail "error with /dev/stdout: status"
[ -s redirected.prn ] && fail "an error went into the printer stream"
printf '\n\nError in tasselin:\n\nCould not open missing.msp: No such file or directory\n\n' | cmp -s - stderr ||
  fail "error with /dev/stdout: stderr was $(cat stderr)"

# Usage: no arguments, only options, or three names (nothing written).
usage='Usage:\n tasselin mspfile [outfile] [/I /P /Sx /Lx /F0 /H /D]\n'
for case in ":" "/P /S3:" "random.msp b.prn c.prn:tasselin: more than two file names (c.prn)\n"; do
  args="${case%%:*}"
  # shellcheck disable=SC2086
  "$TASSELIN" $args >stdout 2>stderr </dev/null
  [ $? -eq 1 ] || fail "usage ($args): status"
  # shellcheck disable=SC2059
  printf "${case#*:}$usage" | cmp -s - stderr || fail "usage ($args): text was $(cat stderr)"
  [ -s stdout ] && fail "usage ($args): stdout not empty"
done
[ -e b.prn ] || [ -e c.prn ] && fail "three names: an output was written"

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
# Every failure keeps the old output as it was and leaves no temporary file.
printf 'old printer bytes' >old.prn
keep_old() {
  cmp -s old.prn out.prn || fail "$1: the old output was changed"
  no_temporaries "$1"
}
cp old.prn out.prn
run 1 "Could not open missing.msp: No such file or directory" missing.msp out.prn
keep_old "missing MSP file"
run 1 "Could not open short-header.msp: it is too short to be a picture" short-header.msp out.prn
keep_old "short header"
run 2 "Out of memory: the picture in height0.msp is empty (width 640, height 0)" height0.msp out.prn
keep_old "height 0"
run 2 "Out of memory: the picture in width7.msp is empty (width 7, height 10)" width7.msp out.prn
keep_old "width 7"
run 4 "Error reading file short.msp: it ends before the picture does" short.msp out.prn
keep_old "read error"
run 4 "Error reading file huge.msp: it ends before the picture does" huge.msp out.prn
keep_old "huge header"
rm out.prn
run 4 "Error reading file short.msp: it ends before the picture does" short.msp out.prn
[ -e out.prn ] && fail "read error: an output was created"
run 3 "Could not open nodir/out.prn: No such file or directory"$'\n' random.msp nodir/out.prn
run 3 "Could not open $work: Is a directory"$'\n' random.msp "$work"
cp random.msp keep.msp
run 1 "Could not open keep.msp: it is the MSP file itself"$'\n' keep.msp keep.msp
cmp -s keep.msp random.msp || fail "output = input destroyed the input"
if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null; then
  # A folder the user may not write in: the old file there stays.
  mkdir locked && cp old.prn locked/out.prn && chmod 755 locked && chmod 666 locked/out.prn
  chmod o+x "$work"
  with=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  run 3 "Could not open locked/out.prn: Permission denied"$'\n' random.msp locked/out.prn
  with=()
  cmp -s old.prn locked/out.prn || fail "read-only folder: the old output was changed"
fi
# A header claiming 65535 x 65535 costs no more memory than the file holds.
if [ -x /usr/bin/time ]; then
  /usr/bin/time -f %M -o rss "$TASSELIN" huge.msp out.prn >stdout 2>stderr </dev/null
  [ "$(tail -n 1 rss)" -lt 20000 ] || fail "huge header used $(tail -n 1 rss) KB"
fi
run 5 "Error writing file /dev/full: No space left on device" random.msp /dev/full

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
run 5 "Error writing file PRN: the print spooler reported a failure" random.msp PRN
mkdir emptybin
with=(env PATH="$work/emptybin")
run 3 "Could not open LPT1:: printing needs the lp command (Debian's cups-client)"$'\n' random.msp LPT1:
with=()

finish
echo "all TASSELIN end-to-end cases passed"
