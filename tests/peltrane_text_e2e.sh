#!/usr/bin/env bash
# Text in the chart program's data files: a UTF-8 file and a code page 437
# file with the same characters draw the same picture; each is saved back in
# its own encoding, byte for byte; a byte-order mark is skipped and kept.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
: "${PELTRANE:?set PELTRANE to the peltrane binary}"
prog=$(realpath "$PELTRANE")
unset DISPLAY WAYLAND_DISPLAY FG_DISPLAY
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
ok() { echo "ok: $*"; }

# save_picture / save_data SCRIPT NAME: a script that saves as NAME, then quits.
save_picture() { printf 'F1\n%s\n^Q\n' "$2" >"$1"; }
save_data() { printf 'F2\n%s\n^Q\n' "$2" >"$1"; }

# peltrane DATA SCRIPT: runs it with no keyboard; a failure is reported.
peltrane() {
    local status=0
    "$prog" "$1" "$2" </dev/null >run.out 2>run.err || status=$?
    if [ "$status" -ne 0 ]; then
        fail "peltrane $1 $2: status $status"; cat run.out run.err
    fi
}

# The same text twice: Umsätze ±5°, a box-drawing title, and a character
# (the euro sign) that code page 437 lacks, drawn as its small square (0xFE).
printf 'TITLE:Ums\xc3\xa4tze \xc2\xb15\xc2\xb0\nTITLEC:\xe2\x95\x94\xe2\x95\x90\xe2\x95\x97 \xe2\x82\xac\nTITLEG:Jahr\nTITLEG:Nord\xc3\xa9\nTITLEG:S\xc3\xbcd\n1,2:1990 \xe2\x98\xba\n3,4:1991\n' >utf8.me
printf 'TITLE:Ums\x84tze \xf15\xf8\nTITLEC:\xc9\xcd\xbb \xfe\nTITLEG:Jahr\nTITLEG:Nord\x82\nTITLEG:S\x81d\n1,2:1990 \x01\n3,4:1991\n' >cp437.me
printf '\xef\xbb\xbf' | cat - utf8.me >bom.me

save_picture pic_utf8.keys utf8.msp
save_picture pic_cp437.keys cp437.msp
save_picture pic_bom.keys bom.msp
peltrane utf8.me pic_utf8.keys
peltrane cp437.me pic_cp437.keys
peltrane bom.me pic_bom.keys
if [ -s utf8.msp ] && cmp -s utf8.msp cp437.msp && cmp -s utf8.msp bom.msp; then
    ok "UTF-8, code page 437 and byte-order-mark files draw the same picture"
else
    fail "the three files draw different pictures"
fi

# Saved, read and saved again: the same bytes each time, in the file's own
# encoding.
for name in utf8 cp437 bom; do
    save_data "first_$name.keys" "$name.1"
    save_data "again_$name.keys" "$name.2"
    peltrane "$name.me" "first_$name.keys"
    peltrane "$name.1" "again_$name.keys"
    if [ -s "$name.1" ] && cmp -s "$name.1" "$name.2"; then
        ok "$name: saved and saved again are the same bytes"
    else
        fail "$name: the second save differs"; diff <(od -c "$name.1") <(od -c "$name.2") | head
    fi
done
if grep -qxF "$(printf 'TITLE:Ums\xc3\xa4tze \xc2\xb15\xc2\xb0')" utf8.1 &&
   grep -qxF "$(printf '1.000000,2.000000:1990 \xe2\x98\xba')" utf8.1 &&
   grep -qxF "$(printf 'TITLEC:\xe2\x95\x94\xe2\x95\x90\xe2\x95\x97 \xe2\x82\xac')" utf8.1; then
    ok "a UTF-8 file is saved as UTF-8, the euro sign it draws as a square kept"
else
    fail "UTF-8 file saved as:"; cat -v utf8.1
fi
if grep -qxF "$(printf 'TITLE:Ums\x84tze \xf15\xf8')" cp437.1; then
    ok "a code page 437 file is saved as code page 437"
else
    fail "code page 437 file saved as:"; cat -v cp437.1
fi
if [ "$(head -c 3 bom.1 | od -An -tx1 | tr -d ' ')" = efbbbf ] && cmp -s <(tail -c +4 bom.1) utf8.1; then
    ok "a byte-order mark is kept, the rest as without it"
else
    fail "byte-order mark file saved as:"; head -c 40 bom.1 | od -c | head -3
fi

# A code page 437 file whose high bytes happen to be valid UTF-8 (here
# "─│", as UTF-8 U+0133) is read as code page 437 and keeps its bytes; a
# UTF-8 file keeps the characters code page 437 lacks in every kind of title.
printf 'TITLE:Costs \xc4\xb3\nTITLEG:\nTITLEG:A\n1\n' >doubt.me
save_data doubt.keys doubt.1
peltrane doubt.me doubt.keys
if grep -qxF "$(printf 'TITLE:Costs \xc4\xb3')" doubt.1; then
    ok "a code page 437 file that happens to be UTF-8 keeps its bytes"
else
    fail "code page 437 file read as UTF-8:"; head -2 doubt.1 | cat -v
fi
printf 'TITLE:Preis \xe2\x82\xac\nTITLEC:Kosten \xe2\x82\xac \xf0\x9f\x93\x88\nTITLEG:\nTITLEG:A\n1:\xe2\x82\xac\n' >euro.me
save_data euro.keys euro.1
peltrane euro.me euro.keys
if grep -qxF "$(printf 'TITLE:Preis \xe2\x82\xac')" euro.1 &&
   grep -qxF "$(printf 'TITLEC:Kosten \xe2\x82\xac \xf0\x9f\x93\x88')" euro.1 &&
   grep -qxF "$(printf '1.000000:\xe2\x82\xac')" euro.1; then
    ok "characters code page 437 lacks are kept in every title"
else
    fail "characters lost:"; cat -v euro.1
fi

finish
