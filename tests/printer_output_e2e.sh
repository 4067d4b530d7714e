#!/usr/bin/env bash
# TASSELIN's output file under stress, as a user meets it: eight runs writing
# one file at once, a full disk, and a run killed in the middle; each leaves a
# whole printer stream (the old or the new), never a mix or a part.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
: "${TASSELIN:?TASSELIN must name the binary}"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
mounted=""
cleanup() {
  [ -n "$mounted" ] && umount "$mounted" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
cd "$work"
export PYTHONPATH="$here"
python3 - <<'PY'
import random
from printer_escp import msp_bytes
rnd = random.Random(14)
open("big.msp", "wb").write(msp_bytes(640, 480, bytes(rnd.randrange(256) for _ in range(80 * 480))))
open("other.msp", "wb").write(msp_bytes(320, 200, bytes([0x0F]) * (40 * 200)))
PY
"$TASSELIN" big.msp big.P.expected /P
"$TASSELIN" other.msp other.expected
no_temporaries() {
  local left
  left="$(find "$1" -maxdepth 1 -name '.*.??????' | head -3)"
  [ -z "$left" ] || fail "$2: temporary files left: $left"
}

# Eight runs at once on one output, many rounds: always one whole stream.
for round in $(seq 1 40); do
  pids=()
  for i in 1 2 3 4 5 6 7 8; do
    if [ $((i % 2)) -eq 0 ]; then
      "$TASSELIN" big.msp shared.prn /P 2>>concurrent.err &
    else
      "$TASSELIN" other.msp shared.prn 2>>concurrent.err &
    fi
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid" || fail "round $round: a run failed"; done
  cmp -s shared.prn big.P.expected || cmp -s shared.prn other.expected || {
    fail "round $round: the output is neither stream"
    break
  }
done
[ -s concurrent.err ] && fail "concurrent runs wrote errors: $(head -3 concurrent.err)"
no_temporaries . "concurrent runs"

# Killed while reading the picture: the old output stays.
printf 'old printer bytes' >old.prn
cp old.prn killed.prn
mkfifo picture.fifo
"$TASSELIN" picture.fifo killed.prn /P 2>/dev/null &
pid=$!
exec 3>picture.fifo
head -c 20000 big.msp >&3
sleep 0.3
kill -9 "$pid"
wait "$pid" 2>/dev/null
exec 3>&-
cmp -s old.prn killed.prn || fail "kill -9: the old output was changed"
rm -f .killed.prn.??????  # no process can clean up after kill -9

# A full disk: status 5 with the reason, the old output whole, nothing left.
if [ "$(id -u)" -ne 0 ]; then
  echo "SKIPPED: full disk (mounting a small tmpfs needs root)"
elif mkdir disk && mount -t tmpfs -o size=64k tmpfs disk 2>/dev/null; then
  mounted="$work/disk"
  cp old.prn disk/out.prn
  "$TASSELIN" big.msp disk/out.prn /P >stdout 2>stderr
  [ $? -eq 5 ] || fail "full disk: status"
  printf '\n\nError in tasselin:\n\nError writing file disk/out.prn: No space left on device\n\n' | cmp -s - stderr ||
    fail "full disk: stderr was $(cat stderr)"
  cmp -s old.prn disk/out.prn || fail "full disk: the old output was changed"
  no_temporaries disk "full disk"
  "$TASSELIN" other.msp disk/out.prn || fail "full disk: a stream that fits: status $?"
  cmp -s other.expected disk/out.prn || fail "full disk: a stream that fits"
else
  echo "SKIPPED: full disk (cannot mount a tmpfs here)"
fi

finish
echo "all TASSELIN output cases passed"
