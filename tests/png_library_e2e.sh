#!/usr/bin/env bash
# libpng and zlib as a user meets them: no program maps them at start, nor to
# write a PNG (the writer is our own), and tasselin maps them only to read
# one; with libpng missing (a stub of its name without its functions first on
# the library path), the MSP work and every PNG written go on, and reading a
# PNG says which package to install; libpng's own messages never reach
# standard error, a full disk included.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
: "${TASSELIN:?TASSELIN must name the binary}" "${PELTRANE:?}" "${CORBISAL:?}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "${SOURCE_DIR:-.}/examples/GRAPH.ME" "$work/"
cd "$work"

"$PELTRANE" -o chart.msp GRAPH.ME || fail "peltrane -o chart.msp: status $?"
"$TASSELIN" chart.msp chart.prn || fail "tasselin chart.msp: status $?"
"$PELTRANE" -o chart.png GRAPH.ME || fail "peltrane -o chart.png: status $?"
"$TASSELIN" --preview=preview.png chart.msp || fail "tasselin --preview: status $?"
for run in "tasselin chart.msp|$TASSELIN chart.msp out.prn" \
           "peltrane -o x.msp|$PELTRANE -o x.msp GRAPH.ME" \
           "peltrane -o x.png|$PELTRANE -o x.png GRAPH.ME" \
           "tasselin --preview=x.png|$TASSELIN --preview=p.png chart.msp" \
           "corbisal 1|$CORBISAL 1"; do
  read -r -a command <<<"${run#*|}"
  libs="$(mapped "${command[@]}")"
  [[ "$libs" != *libpng* && "$libs" != *libz.so* ]] || fail "${run%%|*} maps $(grep -E 'png|libz' <<<"$libs" | tr '\n' ' ')"
done
libs="$(mapped "$TASSELIN" x.png out.prn)"
[[ "$libs" == *libpng16.so.16* ]] || fail "tasselin x.png does not load libpng: $libs"

# A libpng that is not there: a library of its name that lacks its functions.
if have_compiler; then
  stub_library libpng16.so.16
  without=(env LD_LIBRARY_PATH="$work/stub")
  [[ "$(LD_DEBUG=libs "${without[@]}" "$TASSELIN" x.png out.prn 2>&1)" == *stub/libpng16.so.16* ]] ||
    fail "the stub is not the libpng the loader finds"
  "${without[@]}" "$TASSELIN" chart.msp stubbed.prn 2>stderr || fail "MSP without libpng: status $?"
  cmp -s stubbed.prn chart.prn || fail "MSP without libpng: printer bytes differ"
  [ -s stderr ] && fail "MSP without libpng: stderr $(cat stderr)"
  "${without[@]}" "$PELTRANE" -o stubbed.msp GRAPH.ME 2>stderr || fail "peltrane MSP without libpng: status $?"
  cmp -s stubbed.msp chart.msp || fail "peltrane MSP without libpng: the picture differs"

  "${without[@]}" "$TASSELIN" x.png out.prn 2>stderr
  check "tasselin PNG without libpng: status 1" '[ $? -eq 1 ]'
  grep -q "Could not open x.png: PNG pictures need the PNG library, which is not installed: sudo apt-get install libpng16-16" stderr ||
    fail "tasselin PNG without libpng: $(cat stderr)"
  # Writing a PNG needs no library: the same pictures as with libpng there.
  "${without[@]}" "$PELTRANE" -o new.png GRAPH.ME 2>stderr || fail "peltrane -o new.png without libpng: status $?"
  cmp -s new.png chart.png || fail "peltrane -o new.png without libpng: the picture differs"
  [ -s stderr ] && fail "peltrane -o new.png without libpng: stderr $(cat stderr)"
  "${without[@]}" "$TASSELIN" --preview=p.png chart.msp 2>stderr || fail "preview without libpng: status $?"
  cmp -s p.png preview.png || fail "preview without libpng: the picture differs"
  [ -s stderr ] && fail "preview without libpng: stderr $(cat stderr)"
else
  echo "SKIPPED: libpng missing (no C compiler to build the stub)"
fi

# A full disk: our message alone, with the system's reason.
if [ -w /dev/full ]; then
  "$PELTRANE" -o - GRAPH.ME >/dev/full 2>stderr
  check "peltrane -o - >/dev/full: status 2" '[ $? -eq 2 ]'
  [ "$(cat stderr)" = "peltrane: could not save standard output: No space left on device" ] ||
    fail "peltrane -o - >/dev/full said: $(cat stderr)"
  "$TASSELIN" --preview=- chart.msp >/dev/full 2>stderr
  check "tasselin --preview=- >/dev/full: status 5" '[ $? -eq 5 ]'
  grep -q "Error writing file -: No space left on device" stderr || fail "tasselin preview >/dev/full said: $(cat stderr)"
  grep -qi libpng stderr && fail "tasselin preview >/dev/full: libpng's own words: $(cat stderr)"
fi

# A broken PNG: libpng's reason, in our message only.
python3 - <<'PY'
import struct, zlib
def chunk(t, d, crc=None):
    return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) if crc is None else crc)
ihdr = chunk(b"IHDR", struct.pack(">IIBBBBB", 8, 8, 8, 0, 0, 0, 0))
idat = zlib.compress(bytes(8 * 9))
open("bad_crc.png", "wb").write(b"\x89PNG\r\n\x1a\n" + ihdr + chunk(b"IDAT", idat, crc=1) + chunk(b"IEND", b""))
open("bad_depth.png", "wb").write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 8, 8, 7, 0, 0, 0, 0)))
PY
for case in "4|Error reading file bad_crc.png: IDAT: CRC error|bad_crc.png" \
            "1|Could not open bad_depth.png: Invalid IHDR data|bad_depth.png"; do
  IFS='|' read -r status message input <<<"$case"
  "$TASSELIN" "$input" out.prn 2>stderr
  got=$?
  [ "$got" -eq "$status" ] || fail "$input: status $got, expected $status"
  printf '\n\nError in tasselin:\n\n%s\n\n' "$message" | cmp -s - stderr || fail "$input: stderr $(cat -A stderr)"
done
finish
