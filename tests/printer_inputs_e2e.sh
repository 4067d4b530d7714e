#!/usr/bin/env bash
# TASSELIN's other inputs and its preview as a user runs them: PNG, PBM and
# MSP version 2 pictures give the MSP's printer bytes; the preview PNG of
# every layout holds the picture's dots; a printer file made by netpbm's
# pbmtoepson previews as its picture.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
: "${TASSELIN:?TASSELIN must name the binary}"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
export PYTHONPATH="$here"
python3 "$here/printer_escp.py" "$work"
python3 "$here/printer_pictures.py" random.msp "$work"

# Every format gives the MSP's stream, in every layout.
inputs=(pic.p4.pbm pic.p1.pbm pic.gray1.png pic.gray8.png pic.gray16.png pic.rgb.png pic.rgba.png
        pic.palette.png pic.v2.msp)
if command -v pnmtopng >/dev/null; then
  pngtopnm pic.gray8.png | pnmtopng -interlace >pic.interlaced.png 2>/dev/null && inputs+=(pic.interlaced.png)
else
  echo "SKIPPED: interlaced PNG (netpbm's pnmtopng is not installed)"
fi
for input in "${inputs[@]}"; do
  for case in "default:" "P:/P" "H:/H" "HD:/H /D"; do
    tag="${case%%:*}"
    read -r -a opts <<<"${case#*:}"
    "$TASSELIN" "$input" out.prn "${opts[@]}" 2>stderr || fail "$input ${opts[*]}: status $?"
    cmp -s out.prn "random.$tag.expected" || fail "$input ${opts[*]}: printer bytes differ from the MSP's"
    [ -s stderr ] && fail "$input: stderr $(cat stderr)"
  done
done
# Standard input is told by its first bytes as well.
"$TASSELIN" - - /P <pic.gray8.png >stdout.prn || fail "PNG on standard input: status $?"
cmp -s stdout.prn random.P.expected || fail "PNG on standard input: printer bytes"
# Widths that are not a multiple of 8: every pixel printed, the rest paper.
"$TASSELIN" wide.msp wide.expected /H
for input in wide.pbm wide.png wide.v2.msp; do
  "$TASSELIN" "$input" out.prn /H || fail "$input: status $?"
  cmp -s out.prn wide.expected || fail "$input: printer bytes differ from the padded MSP's"
done

# A broken file of each format: its reason, the old output kept.
head -c 60 pic.gray8.png >cut.png
head -c 40 pic.p4.pbm >cut.pbm
printf 'P4\n10\n' >nosize.pbm
printf 'P1\n4 1\n1 0 x 1\n' >letter.pbm
head -c 50 pic.v2.msp >cut.v2.msp
printf 'old' >old.prn
for case in "cut.png:4:Error reading file cut.png: it ends before the picture does" "cut.pbm:4:Error reading file cut.pbm: it ends before the picture does" \
            "nosize.pbm:1:Could not open nosize.pbm: not a valid PBM header" \
            "letter.pbm:4:Error reading file letter.pbm: it ends before the picture does" \
            "cut.v2.msp:4:Error reading file cut.v2.msp: it ends before the picture does"; do
  IFS=: read -r input status message <<<"$case"
  cp old.prn out.prn
  "$TASSELIN" "$input" out.prn >stdout 2>stderr
  [ $? -eq "$status" ] || fail "$input: status"
  grep -qF "$message" stderr || fail "$input: stderr was $(cat stderr)"
  head -c 20 stderr | grep -q "Error in tasselin:" || fail "$input: no banner"
  cmp -s old.prn out.prn || fail "$input: the old output was changed"
done

# The preview of every layout, read back, holds the picture's dots.
python3 - "$TASSELIN" <<'PY' || fail "preview of the layouts"
import subprocess, sys
from printer_pictures import read_png_1bit, pixels_of_msp
import struct
tasselin = sys.argv[1]
data = open("random.msp", "rb").read()
w, h = struct.unpack("<HH", data[4:8])
ink = pixels_of_msp(w, h, data[32:])
def fixed(paper):  # a column byte of 0x1A is printed as 0x0A
    for top in range(0, len(paper), 8):
        for col in range(len(paper[0])):
            if sum(0x80 >> d for d in range(8) if paper[top + d][col]) == 0x1A:
                paper[top + 3][col] = False
    return paper
bad = 0
for opts, dpi, margin, band, repeat in (([], 120, 72, 8, 0), (["/P"], 120, 72, 8, 2), (["/P", "/D"], 60, 36, 8, 1),
                                        (["/H"], 360, 216, 24, 2), (["/H", "/D"], 180, 108, 24, 1)):
    subprocess.run([tasselin, "--preview=page.png", "random.msp"] + opts, check=True)
    pw, ph, rows = read_png_1bit("page.png")
    if repeat == 0:
        paper = [[ink[y][x] if y < h else False for x in range(w)] for y in range((h + 7) // 8 * 8)]
    else:
        paper = [[ink[h - 1 - c // repeat][x] if x < w else False for c in range(h * repeat)]
                 for x in range((w + band - 1) // band * band)]
    paper = fixed(paper)
    got = [row[margin:margin + len(paper[0])] for row in rows]
    blank = all(not any(row[:margin]) and not any(row[margin + len(paper[0]):]) for row in rows)
    if (pw, ph) != (8 * dpi, len(paper)) or got != paper or not blank:
        print(f"preview {opts}: {pw} x {ph}, dots {'match' if got == paper else 'differ'}, blank {blank}")
        bad += 1
sys.exit(bad)
PY

# A printer file from another tool: pbmtoepson's 72 dpi bands, LF, FF, ESC @.
if command -v pbmtoepson >/dev/null; then
  pbmtoepson pic.p4.pbm >other.prn
  "$TASSELIN" --preview=other.png --from-printer-file other.prn 2>stderr || fail "pbmtoepson preview: status $?"
  python3 - <<'PY' || fail "pbmtoepson preview shows another picture"
import struct, sys
from printer_pictures import read_png_1bit, pixels_of_msp
data = open("random.msp", "rb").read()
w, h = struct.unpack("<HH", data[4:8])
ink = pixels_of_msp(w, h, data[32:])
pw, ph, rows = read_png_1bit("other.png")
ok = (pw, ph) == (576, 792) and [r[:w] for r in rows[:h]] == ink and not any(any(r[w:]) for r in rows) \
     and not any(any(r) for r in rows[h:])
if not ok:
    print(f"pbmtoepson page {pw} x {ph}")
sys.exit(0 if ok else 1)
PY
else
  echo "SKIPPED: pbmtoepson preview (netpbm is not installed)"
fi

# Preview to standard output, of standard input; its failures.
"$TASSELIN" --preview=- - /H <random.msp >stdout.png || fail "preview - -: status $?"
"$TASSELIN" --preview=file.png random.msp /H
cmp -s stdout.png file.png || fail "preview to standard output differs"
printf '\x1b@\x1bq' >strange.prn
nl=$'\n'
for case in "1|Could not open missing.prn: No such file or directory|--preview=p.png --from-printer-file missing.prn" \
            "4|Error reading file strange.prn: unknown command ESC q at byte 2|--preview=p.png strange.prn --from-printer-file" \
            "3|Could not open nodir/p.png: No such file or directory$nl|--preview=nodir/p.png random.msp" \
            "1|Could not open missing.msp: No such file or directory|--preview=p.png missing.msp"; do
  IFS='|' read -r -d '' status message args <<<"$case"
  args="${args%$nl}"
  # shellcheck disable=SC2086
  "$TASSELIN" $args >stdout 2>stderr
  [ $? -eq "$status" ] || fail "$args: status"
  printf '\n\nError in tasselin:\n\n%s\n\n' "$message" | cmp -s - stderr || fail "$args: stderr was $(cat stderr)"
  [ -s stdout ] && fail "$args: stdout not empty"
  [ -e p.png ] && fail "$args: a preview was written"
done

# A file that is no picture at all is still printed as MSP (the MSP keys were
# never checked), with a warning; files with either version's keys have none.
printf 'ELF\x7f\x10\x00\x02\x00%024d\xaa\xaa\x55\x55' 0 >keyless.msp
for input in keyless.msp /bin/ls; do
  [ -r "$input" ] || continue
  "$TASSELIN" "$input" out.prn 2>stderr || fail "$input: status $?"
  grep -qxF "tasselin: warning: $input: it is no PNG or PBM picture and carries neither MSP version's key; printing it as MSP" stderr ||
    fail "$input: no warning, stderr: $(cat stderr)"
done
for input in random.msp pic.v2.msp; do
  "$TASSELIN" "$input" out.prn 2>stderr || fail "$input: status $?"
  [ -s stderr ] && fail "$input: stderr $(cat stderr)"
done

finish
echo "all TASSELIN input and preview cases passed"
