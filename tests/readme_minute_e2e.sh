#!/usr/bin/env bash
# The README's "minute with each program", typed as it stands: the built
# programs on the PATH, a scratch folder, every command of the section (but
# the one that prints on the printer), each calculation giving the answer
# shown, and the source tree's examples/ left exactly as it was.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
: "${PELTRANE:?}" "${CORBISAL:?}" "${TASSELIN:?}" "${SOURCE_DIR:?}"
unset DISPLAY WAYLAND_DISPLAY
# The built programs under the names the README types, wherever this build is.
bin="$(mktemp -d)"
trap 'rm -rf "$bin" "${scratch:-}"' EXIT
for program in "$PELTRANE" "$CORBISAL" "$TASSELIN"; do
  ln -s "$program" "$bin/$(basename "$program")"
done
export PATH="$bin:$PATH"

section="$(sed -n '/^## A minute with each program/,/^### Help/p' "$SOURCE_DIR/README.md")"
commands="$(sed -n 's/^    \(\$ \)\{0,1\}\(cp\|peltrane\|printf\|tasselin\|corbisal\) /\2 /p' <<<"$section")"
[ "$(wc -l <<<"$commands")" -ge 8 ] || fail "too few commands found in the README's minute: $commands"
snapshot() { (cd "$SOURCE_DIR/examples" && ls -A | xargs md5sum); }
before="$(snapshot)"

cd "$SOURCE_DIR"
ran=0
while IFS= read -r line; do
  case "$line" in
    *"to the printer"*) continue ;;
  esac
  command="${line%%#*}"
  if [[ "$command" == corbisal* ]]; then
    answer="$(grep -A1 -F -x "    \$ ${line}" <<<"$section" | sed -n '2s/^    //p')"
    got="$(eval "$command" </dev/null 2>&1)"
    if [[ "$answer" == "= "* ]]; then
      [ "$got" = "$answer" ] || fail "README: $command gives [$got], it shows [$answer]"
    else
      [ -n "$got" ] || fail "README: $command prints nothing"
    fi
  else
    eval "timeout 60 $command" </dev/null >"$bin/out" 2>&1 || fail "README: $command failed: $(cat "$bin/out")"
  fi
  [[ "$command" == cp* ]] && scratch="$PWD"
  ran=$((ran + 1))
done <<<"$commands"

[ "$PWD" != "$SOURCE_DIR" ] || fail "the README's minute works in the source tree"
for file in chart.msp chart.png chart.prn; do
  [ -s "$file" ] || fail "the README's minute made no $file"
done
[ "$(snapshot)" = "$before" ] || fail "the README's minute changed examples/: $(diff <(echo "$before") <(snapshot) | grep '^[<>]' | xargs)"

finish
echo "the README's minute: $ran commands typed in a scratch folder"
