#!/usr/bin/env bash
# The manual pages: no warning from mandoc's lint or from man-db's groff run,
# the version of the build, and the pages read against the programs: every
# option of --help is documented, every display named works, and the
# calculator's examples give the answers shown.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
: "${SOURCE_DIR:?}"
pages=("$SOURCE_DIR"/man/peltrane.1 "$SOURCE_DIR"/man/corbisal.1 "$SOURCE_DIR"/man/tasselin.1)
version="$(sed -n 's/^project(suite VERSION \([0-9.]*\).*/\1/p' "$SOURCE_DIR/CMakeLists.txt")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8 MANWIDTH=80

if command -v mandoc >/dev/null; then
  for page in "${pages[@]}"; do
    out="$(mandoc -T lint -W warning "$page" 2>&1)" || fail "mandoc -T lint $(basename "$page") failed"
    [ -z "$out" ] || fail "mandoc -T lint $(basename "$page"):"$'\n'"$out"
  done
else
  echo "SKIPPED: mandoc is not installed (Debian package mandoc)"
fi

if command -v man >/dev/null && man --help 2>&1 | grep -q -- --warnings; then
  for page in "${pages[@]}"; do
    man --warnings -E UTF-8 -l "$page" >"$work/out" 2>"$work/err" || fail "man -l $(basename "$page") failed"
    [ ! -s "$work/err" ] || fail "man --warnings $(basename "$page"):"$'\n'"$(cat "$work/err")"
    grep -q '^NAME' "$work/out" || fail "man -l $(basename "$page") shows no NAME section"
  done
else
  echo "SKIPPED: man-db's man is not installed (Debian package man-db)"
fi

# Plain text of a page's source: roff escapes for - and font changes undone.
text() { sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' -e 's/\\&//g' "$1"; }

for page in "${pages[@]}"; do
  name="$(basename "$page" .1)"
  header="$(head -1 "$page")"
  [[ "$header" == ".TH ${name^^} 1 "*" \"peltrane-suite $version\" "* ]] ||
    fail "$name.1 header does not name version $version: $header"
  for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" AUTHORS BUGS COPYRIGHT "SEE ALSO"; do
    grep -q "^\.SH \"\?$section\"\?\$" "$page" || fail "$name.1 has no $section section"
  done
done

# Every option the programs' --help lists is in their manual page.
for case in "peltrane:${PELTRANE:-}" "corbisal:${CORBISAL:-}" "tasselin:${TASSELIN:-}"; do
  name="${case%%:*}" binary="${case#*:}"
  [ -n "$binary" ] || continue
  manual="$(text "$SOURCE_DIR/man/$name.1")"
  for option in $("$binary" --help </dev/null | grep -o -E '(^| )(--[a-z]+|/[A-Z][a-z]?)' | tr -d ' ' | sort -u); do
    option="${option%x}"
    grep -q -F -- "$option" <<<"$manual" || fail "$name --help lists $option, its manual page does not"
  done
done

# Every display mode the chart program's page names opens.
if [ -n "${PELTRANE:-}" ]; then
  modes="$(sed -n '/^\.B FG_DISPLAY$/,/^Unset means/p' "$SOURCE_DIR/man/peltrane.1" |
    grep -o -E '\b[0-9A-Z]{4,}\b' | grep -v -x -E 'FG_DISPLAY|[0-9]+' | sort -u)"
  [ "$(wc -w <<<"$modes")" -ge 16 ] || fail "peltrane.1 names only $(wc -w <<<"$modes") display modes"
  printf 'TITLEG:x\nTITLEG:a\n1\n2\n' >"$work/data"
  printf 'q\n' >"$work/quit.keys"
  for mode in $modes; do
    for spelling in "$mode" "fg_${mode,,}"; do
      env -u DISPLAY -u WAYLAND_DISPLAY FG_DISPLAY="$spelling" timeout 30 \
        "$PELTRANE" "$work/data" "$work/quit.keys" </dev/null >"$work/out" 2>&1 ||
        fail "FG_DISPLAY=$spelling, named in peltrane.1: $(cat "$work/out")"
    done
  done
  env -u DISPLAY FG_DISPLAY=NOSUCH "$PELTRANE" "$work/data" "$work/quit.keys" </dev/null >"$work/out" 2>&1
  grep -q -F "Unrecognised display type - need to set FG_DISPLAY" "$work/out" ||
    fail "the unknown-display message of peltrane.1 is not the program's"
fi

# The calculator's examples: each "$ corbisal CALC" line and the answer under it.
if [ -n "${CORBISAL:-}" ]; then
  checked=0
  while IFS= read -r line; do
    if [[ "$line" == '$ corbisal '* ]]; then
      calc="${line#\$ corbisal }"
      calc="${calc#\'}"
      calc="${calc%\'}"
    elif [[ "$line" == '= '* ]] && [ -n "${calc:-}" ]; then
      got="$("$CORBISAL" "$calc" </dev/null 2>&1)"
      [ "$got" = "$line" ] || fail "corbisal.1 shows corbisal $calc giving $line; it gives $got"
      checked=$((checked + 1))
      calc=""
    fi
  done < <(text "$SOURCE_DIR/man/corbisal.1")
  [ "$checked" -ge 3 ] || fail "only $checked calculator examples found in corbisal.1"
fi

# The chart program's example without a user, typed as the page shows it
# (the examples taken from the source tree instead of the installed copy).
if [ -n "${PELTRANE:-}" ] && [ -n "${TASSELIN:-}" ]; then
  mkdir "$work/example" "$work/bin"
  ln -s "$PELTRANE" "$work/bin/peltrane"
  ln -s "$TASSELIN" "$work/bin/tasselin"
  typed=0
  while IFS= read -r line; do
    command="${line#\$ }"
    command="${command//\/usr\/share\/doc\/peltrane-suite\/examples/$SOURCE_DIR/examples}"
    (cd "$work/example" && PATH="$work/bin:$PATH" env -u DISPLAY -u WAYLAND_DISPLAY \
      timeout 60 bash -c "$command" </dev/null >"$work/out" 2>&1) ||
      fail "peltrane.1 example [$line] failed: $(cat "$work/out")"
    typed=$((typed + 1))
  done < <(text "$SOURCE_DIR/man/peltrane.1" | sed -n '/^Without a user/,/^\.EE/p' | grep '^\$ ')
  [ "$typed" -ge 3 ] || fail "peltrane.1: only $typed example commands found"
  [ -s "$work/example/bar3d.prn" ] || fail "peltrane.1's example made no printer file"
fi

finish
echo "manual pages checked"
