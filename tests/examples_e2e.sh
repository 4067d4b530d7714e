#!/usr/bin/env bash
# Every example keystroke script makes and saves its chart with no user: the
# MSP and the PNG agree, and no two scripts give the same picture.
set -euo pipefail
: "${PELTRANE:?}" "${SOURCE_DIR:?}"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

timeout 120 bash "$SOURCE_DIR/examples/charts.sh" out </dev/null >log 2>&1 ||
  { cat log; echo "FAIL: charts.sh failed"; exit 1; }
names=()
for script in "$SOURCE_DIR"/examples/*.keys; do
  name="$(basename "$script" .keys)"
  grep -q "^$name.msp $name.png: " log || { cat log; echo "FAIL: charts.sh does not run $name.keys"; exit 1; }
  names+=("$name")
done
cd out
python3 "$here/chart_files.py" chart "${names[@]}"
# The data files the scripts ran on are not written by them.
for data in *.me *.dat GRAPH.ME; do
  [ -e "$data" ] || continue
  cmp -s "$data" "$SOURCE_DIR/examples/$data" || { echo "FAIL: $data changed"; exit 1; }
done
echo "${#names[@]} example charts made: ${names[*]}"
