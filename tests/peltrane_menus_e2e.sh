#!/usr/bin/env bash
# The chart program's menus, driven by keystroke scripts with no user and no
# display: each script changes the chart and saves it as a data file, and the
# saved file shows what the menus did.
set -uo pipefail
: "${PELTRANE:?set PELTRANE to the peltrane binary}"
unset DISPLAY WAYLAND_DISPLAY
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0

cat > GRAPH.ME <<'DATA'
TITLE:Sales
TITLEV:Pounds
TITLEC:Region
TITLEG:Year
TITLEG:North
TITLEG:South
TITLEG:East
1,2,3:1990
4,5,6:1991
TITLEF:0.5,0.6,0,Note
DATA

# run NAME KEYS [STATUS]: runs the program with the keys (a Files-menu save to
# NAME.out and Q are added) and keeps the saved file; the exit status must be
# STATUS (default 0).
run() {
  local name="$1" keys="$2" want_status="${3:-0}"
  printf '%sF2\n%s.out\n^Q\n' "$keys" "$name" > "$name.keys"
  "$PELTRANE" GRAPH.ME "$name.keys" </dev/null >"$name.stdout" 2>"$name.stderr"
  local status=$?
  if [ "$status" -ne "$want_status" ]; then
    echo "FAIL $name: exit status $status"; cat "$name.stdout" "$name.stderr"
    failures=$((failures + 1))
  fi
  if [ ! -f "$name.out" ]; then
    echo "FAIL $name: no file saved"; failures=$((failures + 1))
    : > "$name.out"
  fi
}

# has NAME LINE...: every line is in the saved file.
has() {
  local name="$1"; shift
  for line in "$@"; do
    if ! grep -qxF -- "$line" "$name.out"; then
      echo "FAIL $name: no line '$line' in:"; sed 's/^/    /' "$name.out"
      failures=$((failures + 1))
    fi
  done
}

# lacks NAME PATTERN: no line of the saved file matches the pattern.
lacks() {
  if grep -q -- "$2" "$1.out"; then
    echo "FAIL $1: a line matches '$2':"; grep -- "$2" "$1.out" | sed 's/^/    /'
    failures=$((failures + 1))
  fi
}

# same NAME OTHER: the two saved files are equal.
same() {
  if ! cmp -s "$1.out" "$2.out"; then
    echo "FAIL $1: differs from $2:"; diff "$2.out" "$1.out" | sed 's/^/    /'
    failures=$((failures + 1))
  fi
}

run plain ''
has plain 'PARMS:V' 'TITLE:Sales' 'TITLEG:Year' 'TITLEG:North' '1.000000,2.000000,3.000000:1990' \
  'DATATYPE:GRC' 'TITLEF:0.500000,0.600000,0,Note' 'XAXIS:ON' 'KEYPOS:2' 'SHADE:0' 'THREED:OFF'

# Toggles: each digit flips one switch; twice gives it back.
run toggles $'A11234\nR123\nT12345\nK1\n3'
has toggles 'XAXIS:ON' 'YAXIS:OFF' 'XTICKS:OFF' 'YTICKS:OFF' 'XSCALE:OFF' 'YSCALE:OFF' \
  'YONX:ON' 'XONY:ON' 'MEAN:ON' 'MAINXTITLE:OFF' 'YTITLE:OFF' 'XTITLES:OFF' 'MAINTITLE:OFF' \
  'FLOATTITLES:OFF' 'KEY:OFF' 'THREED:ON'
run scales $'A56\n'
has scales 'XSCALE:ON' 'YSCALE:ON'

# Rescale: both axes accepted; refused or cancelled at either prompt, nothing.
run rescale $'A7\n0,100,10\n-5,5,0.5\n_\n'
has rescale 'MINX:0.000000' 'MAXX:100.000000' 'XINC:10.000000' 'MINY:-5.000000' \
  'MAXY:5.000000' 'YINC:0.500000'
run rescale_zero $'A7\n0,100,0\nx\n'
same rescale_zero plain
run rescale_escape_y $'A7\n0,100,10\n^\n_\n'
same rescale_escape_y plain
run rescale_bad_y $'A7\n0,100,10\n10,5,1\nx\n'
same rescale_bad_y plain
# (the key that closes the bad-value window is followed by 7, reopening it)
run rescale_letters $'A7\nten,100,10\nx7\n0,100\nx7\n0,1e99,1\nx7\n  \nx7\n^\n_\n'
same rescale_letters plain
run rescale_defaults $'A7\n_\n_\n_\n'
same rescale_defaults plain

# XY entry: valid pairs kept, refused ones dropped, an empty answer ends it.
run xy $'D5\n_\n1,2\n1,2,3\n1,2,-2\n1,2,0.5\nx\n1,4\nx\n0,1\nx\n1\nx\n99999999999,1\nx\n_\n'
has xy 'DATATYPE:XY1,2,-1.000000' 'DATATYPE:XY1,2,3.000000' 'DATATYPE:XY1,2,-2.000000'
if [ "$(grep -c '^DATATYPE:' xy.out)" -ne 3 ]; then
  echo "FAIL xy: not three DATATYPE lines"; failures=$((failures + 1))
fi
run layouts $'D_^4'
has layouts 'DATATYPE:GC'
# Exchange turns every pair round; the third value stays.
run xy_exchange $'D5\n3,1,2\n^\nX'
has xy_exchange 'DATATYPE:XY1,3,2.000000'

# Key position: 6 is refused and offered again, 3x reads as 3, Escape reads
# what is shown.
run keypos $'K2\n6\nx\n_\nx\n^\nx\n3x\n_\n'
has keypos 'KEYPOS:3'
run keypos_bad $'K2\n \nx\n0\nx\n-1\nx\n12345\nx\nabc\nx\n5\n_\n'
has keypos_bad 'KEYPOS:5'
run keypos_escape $'K2\n^\n_\n'
has keypos_escape 'KEYPOS:2'

# Shading: 0 to 10.
run shade10 $'K3\n10\n_\n'
has shade10 'SHADE:10'
run shade_out $'K3\n-1\nx\n11\nx\n4\n_\n'
has shade_out 'SHADE:4'

# Titles.
run titles $'T61\nFirst\nSecond\n2\nArea\n3\nMoney\n4\nWhen\n5\nN\n^\n6\n_\nNinety-one\n_\n_\n'
has titles 'TITLE:First' 'TITLE:Second' 'TITLEC:Area' 'TITLEV:Money' 'TITLEG:When' \
  'TITLEG:N' 'TITLEG:South' '1.000000,2.000000,3.000000:1990' '4.000000,5.000000,6.000000:Ninety-one'
run titles_escape $'T61\n^\n^\n2\n^\n5\n^\n6\n^\n7\n^\n^\n_\n_\n'
same titles_escape plain
long="$(printf 'w%.0s' $(seq 1 100))"
run titles_long $'T63\n'"$long"$'\n_\n_\n'
has titles_long "TITLEV:$(printf 'w%.0s' $(seq 1 68))"

# Floating titles: positions at the limits are taken, beyond them refused.
run floats $'T67\nChanged\n_\nHigh\n1.2,0.5\nx\n0.5,0.71\nx\n-0.11,0\nx\n0.5\nx\n1.1,0.7\nLow\n-0.1,-0.1,90\n^\n_\n_\n'
has floats 'TITLEF:0.500000,0.600000,0,Changed' 'TITLEF:1.100000,0.700000,0,High' \
  'TITLEF:-0.100000,-0.100000,90,Low'
run float_new_escape $'T67\n^\nFresh\n^\nx\n0.25,0.5,x\n^\n_\n_\n'
has float_new_escape 'TITLEF:0.500000,0.600000,0,Note' 'TITLEF:0.250000,0.500000,0,Fresh'

# The Files menu: Escape at the name prompt saves nothing; the picture and
# the text file are written; the offered default name is the file read at
# start-up, which is replaced whole and reads back.
printf 'F1\n^\n2\n^\nF1\npicture.msp\n^Q\n' > files.keys
"$PELTRANE" GRAPH.ME files.keys </dev/null >/dev/null 2>&1 || { echo "FAIL files: status $?"; failures=$((failures + 1)); }
if [ ! -s picture.msp ]; then echo "FAIL files: no picture saved"; failures=$((failures + 1)); fi
cp GRAPH.ME original.me
printf 'A1\nF2\n_\n^Q\n' > overwrite.keys
"$PELTRANE" GRAPH.ME overwrite.keys </dev/null >/dev/null 2>&1 || { echo "FAIL overwrite: status $?"; failures=$((failures + 1)); }
if ! grep -qx 'XAXIS:OFF' GRAPH.ME; then echo "FAIL overwrite: the data file was not saved over"; failures=$((failures + 1)); fi
cp GRAPH.ME overwrite.out
run reread ''
has reread 'XAXIS:OFF' 'TITLE:Sales'
cp original.me GRAPH.ME

# A save that cannot be written leaves the program running; the run ends
# with status 2.
run unwritable $'F2\nno/such/dir/x\n^' 2
has unwritable 'PARMS:V'

if [ "$failures" -ne 0 ]; then
  echo "$failures failures"
  exit 1
fi
echo "all menu scripts behaved"
