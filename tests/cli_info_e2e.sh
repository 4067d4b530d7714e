#!/usr/bin/env bash
# --help and --version of the three programs: standard output, status 0,
# nothing else done; everything else on the command lines keeps its meaning.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
: "${PELTRANE:?}" "${CORBISAL:?}" "${TASSELIN:?}" "${SOURCE_DIR:?}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
unset DISPLAY WAYLAND_DISPLAY
version="$(sed -n 's/^project(suite VERSION \([0-9.]*\).*/\1/p' "$SOURCE_DIR/CMakeLists.txt")"

# check_info NAME BINARY ARGS...: help or version (by the first such argument),
# status 0, no standard error, no file made in the directory.
check_info() {
  local name="$1" binary="$2"
  shift 2
  local first=""
  for a in "$@"; do
    if [ "$a" = --help ] || [ "$a" = --version ]; then first="$a"; break; fi
  done
  "$binary" "$@" >out 2>err </dev/null
  local status=$?
  [ "$status" -eq 0 ] || fail "$name $*: status $status"
  [ ! -s err ] || fail "$name $*: standard error: $(cat err)"
  if [ "$first" = --version ]; then
    [ "$(head -1 out)" = "$name $version" ] || fail "$name $*: version line [$(head -1 out)]"
  else
    [[ "$(head -1 out)" == "Usage: $name "* ]] || fail "$name $*: help starts [$(head -1 out)]"
    grep -q -- '--version' out || fail "$name $*: help does not list --version"
  fi
  rm -f out err
  local left
  left="$(ls -A)"
  [ -z "$left" ] || fail "$name $*: left files: $left"
}

for case in "peltrane:$PELTRANE" "corbisal:$CORBISAL" "tasselin:$TASSELIN"; do
  name="${case%%:*}" binary="${case#*:}"
  check_info "$name" "$binary" --help
  check_info "$name" "$binary" --version
  check_info "$name" "$binary" --version --help
  check_info "$name" "$binary" x --help
  check_info "$name" "$binary" x y --version
  # A full standard output is a failure, as in every GNU program.
  if [ -w /dev/full ]; then
    "$binary" --help >/dev/full 2>/dev/null && fail "$name --help >/dev/full: status 0"
  fi
done

# The version in the usual form: name and version, copyright, licence, warranty.
for name in peltrane corbisal tasselin; do
  binary="$(eval echo "\$${name^^}")"
  expected="$name $version
Copyright (C) 2026 The PELTRANE suite developers.
License Expat (MIT): <https://opensource.org/license/mit>.
This is free software: you are free to change and redistribute it.
There is NO WARRANTY, to the extent permitted by law."
  [ "$("$binary" --version </dev/null)" = "$expected" ] || fail "$name --version: [$("$binary" --version </dev/null)]"
done

# peltrane: neither the data file nor the script is opened.
check_info peltrane "$PELTRANE" missing.dat missing.keys --help
# tasselin: nothing read, nothing written.
check_info tasselin "$TASSELIN" missing.msp out.prn /H --version

# The calculation corbisal --help shows, typed into a shell as it stands,
# prints the answer it promises.
example="$("$CORBISAL" --help </dev/null | sed -n "s/.*: \(corbisal '[^']*'\) prints \(= [0-9.]*\)$/\1|\2/p")"
if [ -z "$example" ]; then
  fail "corbisal --help shows no quoted calculation and its answer"
else
  got="$(PATH="$(dirname "$CORBISAL"):$PATH" bash -c "${example%%|*}" </dev/null 2>&1)"
  [ "$got" = "${example#*|}" ] || fail "corbisal --help: ${example%%|*} gives [$got], the help promises [${example#*|}]"
fi

# The rest of each command line still means what it meant.
"$CORBISAL" 3 + 4 >out 2>/dev/null </dev/null
[ "$(cat out)" = "= 7" ] || fail "corbisal 3 + 4: $(cat out)"
"$CORBISAL" -help >/dev/null 2>&1 </dev/null
[ $? -eq 1 ] || fail "corbisal -help is not a syntax error"
"$CORBISAL" --5 >out 2>/dev/null </dev/null
[ "$(cat out)" = "= 5" ] || fail "corbisal --5: $(cat out)"
"$TASSELIN" >out 2>err </dev/null
[ $? -eq 1 ] && [ -s err ] || fail "tasselin with no arguments: no usage and status 1"
"$TASSELIN" -help >out 2>err </dev/null
[ $? -eq 1 ] || fail "tasselin -help is an ignored option: status 1 with usage"
"$PELTRANE" missing.dat >out 2>&1 </dev/null
[ $? -eq 1 ] && grep -q 'Could not open file missing.dat' out || fail "peltrane missing.dat: $(cat out)"
rm -f out err

finish
echo "all --help and --version checks passed"
