#!/usr/bin/env bash
# TASSELIN on inputs that claim more than they hold, and on long streams, as a
# user meets them: memory in proportion to what the file really holds (small
# PNG headers that declare huge pictures, a huge chunk, pages of form feeds),
# a real 60000 x 60000 picture printed in memory near its own size, a long
# printer file previewed one PNG a sheet, and /I previewed as the printer it
# is for.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
: "${TASSELIN:?TASSELIN must name the binary}"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
export PYTHONPATH="$here"
python3 "$here/printer_escp.py" "$work"

# A sanitized build reserves its shadow memory up front: no address-space
# limit there, only the resident size, and no quarantine of freed memory,
# which would count as resident.
limit_kb=409600 small_kb=51200
if [[ "$(ldd "$TASSELIN" 2>/dev/null)" == *libasan* ]]; then
  limit_kb=unlimited small_kb=102400
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=0"
fi
# measured KB COMMAND...: runs the command under the limit; its status, and
# its largest resident size (KB) in the file rss.
measured() {
  if [ -x /usr/bin/time ]; then
    (ulimit -v "$limit_kb"; /usr/bin/time -o rss -f %M "$@")
  else
    (ulimit -v "$limit_kb"; "$@")
    local status=$?
    echo 0 >rss
    return $status
  fi
}
rss_below() { [ "$(tail -n 1 rss)" -lt "$1" ] || fail "$2: $(tail -n 1 rss) KB resident, expected below $1 KB"; }

python3 - <<'PY'
import struct, zlib
def chunk(t, d):
    return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d))
def ihdr(w, h, depth, colour, interlace):
    return chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, depth, colour, 0, 0, interlace))
sig = b"\x89PNG\r\n\x1a\n"
start = chunk(b"IDAT", zlib.compress(bytes(1000))[:12]) + chunk(b"IEND", b"")
open("claims40000.png", "wb").write(sig + ihdr(40000, 40000, 8, 4, 1) + start)    # grey+alpha, interlaced
open("claims100000.png", "wb").write(sig + ihdr(100000, 100000, 8, 4, 1) + start)
# a text chunk that says it is 2 GB long, in a file of 181 bytes
open("chunk2g.png", "wb").write(sig + ihdr(100, 100, 8, 0, 0) + struct.pack(">I", 0x7FFFFFFF) + b"tEXt" + b"x" * 140)
open("feeds.prn", "wb").write(b"\f" * 8192)
band = b"\x1bL\x08\x00" + b"\xff" * 8 + b"\r\n"
open("long.prn", "wb").write((band + b"\f") * 1300)
PY

# The headers: refused before any room is made, naming the file and the size.
for case in "claims40000.png|4|Error reading file claims40000.png: it declares a picture of 40000 x 40000 pixels, more than its 69 bytes can hold" \
            "claims100000.png|4|Error reading file claims100000.png: it declares a picture of 100000 x 100000 pixels, more than its 69 bytes can hold" \
            "chunk2g.png|1|Could not open chunk2g.png: it is too short to be a picture"; do
  IFS='|' read -r input status message <<<"$case"
  # A chunk libpng cannot hold is skipped when memory is short, so that
  # one is measured with room for it.
  saved_limit="$limit_kb"
  [ "$input" = chunk2g.png ] && [ "$limit_kb" != unlimited ] && limit_kb=3145728
  measured "$TASSELIN" "$input" out.prn 2>stderr
  got=$?
  [ "$got" -eq "$status" ] || fail "$input: status $got, expected $status"
  grep -qxF "$message" stderr || fail "$input said: $(grep -v '^$' stderr)"
  rss_below "$small_kb" "$input"
  [ -e out.prn ] && fail "$input: an output was left"
  # Through a pipe its length is unknown: the rows that come are all it costs.
  measured "$TASSELIN" - out.prn <"$input" 2>stderr
  got=$?
  [ "$got" -eq "$status" ] || fail "$input on standard input: status $got, expected $status"
  rss_below "$small_kb" "$input on standard input"
  limit_kb="$saved_limit"
done

# 8 KB of form feeds: 8192 blank sheets, none held in memory.
mkdir feeds
measured "$TASSELIN" --preview=feeds/page.png --from-printer-file feeds.prn 2>stderr ||
  fail "8 KB of form feeds: status $? $(cat stderr)"
rss_below "$small_kb" "8 KB of form feeds"
[ "$(find feeds -name 'page-*.png' | wc -l)" -eq 8192 ] || fail "8 KB of form feeds: $(ls feeds | wc -l) pages"

# 1300 sheets, past libpng's million rows: one PNG a sheet, each 8 x 11 inches.
mkdir long
"$TASSELIN" --preview=long/page.png --from-printer-file long.prn 2>stderr || fail "1300 sheets: status $? $(cat stderr)"
[ -s stderr ] && fail "1300 sheets: stderr $(cat stderr)"
[ -e long/page.png ] && fail "1300 sheets: an unnumbered page.png"
python3 - <<'PY' || fail "1300 sheets: the pages"
import os, struct, sys
from printer_pictures import read_png_1bit
names = sorted(os.listdir("long"))
want = sorted("page-%d.png" % i for i in range(1, 1301))
sizes = {struct.unpack(">II", open("long/" + n, "rb").read()[16:24]) for n in names}
w, h, rows = read_png_1bit("long/page-1300.png")
ok = names == want and sizes == {(960, 792)} and all(rows[y][:8] == [True] * 8 for y in range(8)) \
     and not any(any(r) for r in rows[8:])
print("pages:", len(names), "sizes:", sizes, "last page right:", ok)
sys.exit(0 if ok else 1)
PY
# A line wider than a PNG may be (a dot after 2800 inches of spaces):
# refused with its width, before any page.
python3 -c 'import sys; sys.stdout.buffer.write(b" " * 28000 + b"\x1b*\x28\x01\x00" + bytes(3))' >wide.prn
measured "$TASSELIN" --preview=wide.png --from-printer-file wide.prn 2>stderr
got=$?
[ "$got" -eq 4 ] || fail "a line of 2800 inches: status $got"
grep -qxF "Error reading file wide.prn: its widest line is 1008001 dots across, more than the 1000000 of a preview page" stderr ||
  fail "a line of 2800 inches said: $(cat stderr)"
[ -e wide.png ] && fail "a line of 2800 inches: a page was written"
rss_below "$small_kb" "a line of 2800 inches"

# A numbered page that is the input itself: refused, nothing written.
cp long.prn long/page-7.png
rm long/page-1.png
"$TASSELIN" --preview=long/page.png --from-printer-file long/page-7.png 2>stderr
check "a page that is the input: status 1" '[ $? -eq 1 ]'
grep -qxF "Could not open long/page-7.png: it is the printer file itself" stderr || fail "a page that is the input said: $(cat stderr)"
cmp -s long.prn long/page-7.png || fail "a page that is the input was written over"
[ -e long/page-1.png ] && fail "a page that is the input: other pages were written"
"$TASSELIN" --preview=long/page.png --from-printer-file long.prn || fail "1300 sheets again: status $?"

# On standard output the pages follow one another, each a whole PNG.
"$TASSELIN" --preview=- --from-printer-file long.prn >stdout.png || fail "1300 sheets to standard output: status $?"
for i in $(seq 1 1300); do cat "long/page-$i.png"; done | cmp -s - stdout.png ||
  fail "1300 sheets to standard output: not the pages one after another"

# A preview that fits on one sheet keeps its name.
"$TASSELIN" --preview=one.png random.msp || fail "one sheet: status $?"
[ -e one.png ] && [ ! -e one-1.png ] || fail "one sheet: not one.png alone"

# /I sends ESC 2 after ESC A: previewed as the printer /I is for, where ESC 2
# puts ESC A's spacing into force, the bands touch as without /I.
for spacing in "" /L24; do
  "$TASSELIN" --preview=plain.png random.msp $spacing || fail "preview $spacing: status $?"
  "$TASSELIN" --preview=slash_i.png random.msp /I $spacing || fail "preview /I $spacing: status $?"
  cmp -s plain.png slash_i.png || fail "the /I preview $spacing differs from the one without /I"
done

# A genuine 60000 x 60000 1-bit picture (450 MB of bits, a 580 KB file)
# prints, in memory near its own size.
python3 - <<'PY'
import struct, zlib
def chunk(t, d):
    return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d))
w = h = 60000
out = open("big.png", "wb")
out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 1, 0, 0, 0, 0)))
c = zlib.compressobj(9)
white = b"\0" + b"\xff" * (w // 8)
stripe = b"\0" + (b"\xff" * 99 + b"\x00") * (w // 800)
for y in range(h):
    data = c.compress(stripe if y % 100 == 0 else white)
    if data:
        out.write(chunk(b"IDAT", data))
out.write(chunk(b"IDAT", c.flush()) + chunk(b"IEND", b""))
PY
limit_kb=unlimited
measured "$TASSELIN" big.png - 2>stderr | wc -c >bytes
[ "${PIPESTATUS[0]}" -eq 0 ] || fail "60000 x 60000: status ${PIPESTATUS[0]} $(cat stderr)"
# ESC A n, ESC O, then 7500 bands of 6 spaces, ESC L with 60000 columns, CR LF
[ "$(cat bytes)" -eq $((3 + 2 + 7500 * (6 + 4 + 60000 + 2))) ] || fail "60000 x 60000: $(cat bytes) printer bytes"
rss_below 700000 "60000 x 60000 (450000 KB of bits)"
echo "60000 x 60000: $(tail -n 1 rss) KB resident"
finish
