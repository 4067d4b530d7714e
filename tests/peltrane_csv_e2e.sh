#!/usr/bin/env bash
# Tables as real programs write them (Python's csv module in its excel,
# excel-tab and unix dialects; a semicolon table with decimal commas and a
# byte-order mark) draw the same picture, byte for byte, as the same table
# written as a data file; from standard input too. F2 saves a table that
# reads back as the same picture and the same file, and a UTF-8 table's
# characters that code page 437 lacks as they were; errors (a NUL byte too)
# and warnings name the file, line and field.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
: "${PELTRANE:?}"
need_tools python3
unset DISPLAY WAYLAND_DISPLAY FG_DISPLAY
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

# The table: UTF-8 titles, a quote and a comma in titles, a missing cell, a
# short row, values that need more than six decimals.
python3 - <<'PY'
import csv
heading = "Région"
columns = ["North", 'Say "hi"', "East, coast", "Süd"]
rows = [("Q1", ["12", "15.5", "9", "0.0000003"]),
        ("Q2", ["14", "", "11.25", "-4"]),
        ("Q3, late", ["18", "16", "1e-3"]),
        ("Q4", ["21.125", "13", "14", "7"])]

def table(path, dialect, encoding="utf-8", sep=None, decimal="."):
    with open(path, "w", newline="", encoding=encoding) as f:
        w = csv.writer(f, dialect=dialect, **({"delimiter": sep} if sep else {}))
        w.writerow([heading] + columns)
        for title, values in rows:
            w.writerow([title] + [v.replace(".", decimal) for v in values])

table("excel.csv", "excel")
table("excel-tab.tsv", "excel-tab")
table("excel-tab.csv", "excel-tab")
table("unix.csv", "unix")
table("semicolon.csv", "excel", encoding="utf-8-sig", sep=";", decimal=",")

with open("same.me", "w", encoding="utf-8") as f:
    f.write("TITLEG:%s\n" % heading)
    for c in columns:
        f.write("TITLEG:%s\n" % c)
    for title, values in rows:
        f.write("%s:%s\n" % (",".join(values), title))
PY

"$PELTRANE" -o same.png same.me </dev/null 2>err || fail "the data file did not draw: $(cat err)"
for table in excel.csv excel-tab.tsv excel-tab.csv unix.csv semicolon.csv; do
  "$PELTRANE" -o "$table.png" "$table" </dev/null 2>err || { fail "$table did not draw: $(cat err)"; continue; }
  [ ! -s err ] || fail "$table: unexpected messages: $(cat err)"
  cmp -s "$table.png" same.png || fail "$table draws another picture than the same table as a data file"
done
# Standard input, and a name that says nothing, read as the option says.
cp excel.csv table.txt
"$PELTRANE" --input=csv -o - - <excel.csv >stdin.png 2>err || fail "--input=csv from standard input: $(cat err)"
cmp -s stdin.png same.png || fail "--input=csv from standard input draws another picture"
"$PELTRANE" --input=csv -o named.png table.txt </dev/null 2>err || fail "--input=csv table.txt: $(cat err)"
cmp -s named.png same.png || fail "--input=csv table.txt draws another picture"
# Saved under the name it was read from, the table keeps the format it was
# read in, whatever the name says.
printf 'F2\n\n_^Q\n' >resave.keys
"$PELTRANE" --input=csv table.txt resave.keys </dev/null >/dev/null 2>err || fail "F2 over table.txt: $(cat err)"
grep -q '^PARMS:' table.txt && fail "F2 over table.txt, read as CSV, saved a data file there"
"$PELTRANE" --input=csv -o resaved.png table.txt </dev/null 2>err || fail "table.txt saved again: $(cat err)"
cmp -s resaved.png same.png || fail "table.txt saved again draws another picture"
"$PELTRANE" --input=data -o data.png excel.csv </dev/null >/dev/null 2>err
[ $? -eq 1 ] && grep -q "^excel.csv:1: Data line before any TITLEG" err ||
  fail "--input=data on a CSV: expected the data file reader's error, got: $(cat err)"

# F2 with a .csv name saves the table; read back it draws the same picture,
# and saved again it is the same file. A .me name keeps the data file.
printf 'F2\nsaved.csv\n^Q\n' >save.keys
"$PELTRANE" semicolon.csv save.keys </dev/null >/dev/null 2>err || fail "F2 saved.csv: $(cat err)"
head -c3 saved.csv | cmp -s - <(printf '\xef\xbb\xbf') || fail "saved.csv lost the byte-order mark its table had"
"$PELTRANE" -o saved.png saved.csv </dev/null 2>err || fail "saved.csv did not draw: $(cat err)"
cmp -s saved.png same.png || fail "saved.csv draws another picture"
printf 'F2\nagain.csv\n^Q\n' >again.keys
"$PELTRANE" saved.csv again.keys </dev/null >/dev/null 2>&1
cmp -s again.csv saved.csv || fail "a saved table saved again differs: $(diff saved.csv again.csv | head -5)"
printf 'F2\nkept.me\n^Q\n' >keep.keys
"$PELTRANE" excel.csv keep.keys </dev/null >/dev/null 2>&1
grep -q '^TITLEG:Région$' kept.me || fail "F2 kept.me did not write a data file"

# Characters code page 437 lacks are drawn as the small square and saved as
# they were: the table saved is the file read, byte for byte.
printf 'Stadt \xe2\x98\x83,Z\xc3\xbcrich \xe2\x98\x83,Z\xc3\xbcrich \xe2\x82\xac\nQ1 \xe2\x98\x83,1.500000,\nQ2,,-2.000000\n' >snow.csv
printf 'F2\nsnow-saved.csv\n^Q\n' >snow.keys
"$PELTRANE" snow.csv snow.keys </dev/null >/dev/null 2>err || fail "F2 snow-saved.csv: $(cat err)"
cmp -s snow.csv snow-saved.csv || fail "a UTF-8 table saved lost characters: $(cat -v snow-saved.csv)"

# Errors: the file, line and field, the field quoted, status 1. A NUL byte
# makes the file no text, /dev/zero too.
printf 'Region,A,B\nNorth,1,2\nSouth,3,12..5\n' >bad.csv
printf 'Region,A\nNorth,"1\n' >open.csv
printf 'Region,A\nNorth,1\nSouth,\0\n' >nul.csv
for case in "bad.csv|bad.csv:3:3: not a number: \"12..5\"" \
            "open.csv|open.csv:2:2: a quoted field that is never closed" \
            "nul.csv|nul.csv:3:2: a NUL byte in the text" \
            "/dev/zero|/dev/zero:1:1: a NUL byte in the text"; do
  file="${case%%|*}" want="${case#*|}"
  timeout 20 "$PELTRANE" --input=csv -o x.png "$file" </dev/null >/dev/null 2>err
  status=$?
  [ "$status" -eq 1 ] || fail "$file: status $status, expected 1"
  grep -qxF "$want" err || fail "$file: expected [$want] on standard error, got: $(cat err)"
  [ ! -e x.png ] || fail "$file: a picture was saved after the error"
done
# A title too long is cut with a warning, and the chart is drawn.
printf 'Region,%s\nNorth,1\n' "$(printf 'x%.0s' $(seq 90))" >long.csv
"$PELTRANE" -o long.png long.csv </dev/null 2>err || fail "long.csv did not draw: $(cat err)"
grep -qxF "peltrane: long.csv:1:2: title cut to 80 characters" err || fail "long.csv: no warning: $(cat err)"

finish
echo "tables of Python's csv module, standard input, saves and errors: as the data file"
