#!/usr/bin/env bash
# The README's "minute with each program", typed as it stands: the built
# programs on the PATH, a scratch folder, every command of the section (but
# the one that prints on the printer), each giving the output shown after
# its prompt, none replacing a file an earlier one made unless it names it,
# and the source tree's examples/ left exactly as it was.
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
# The commands of the section's code blocks, in order. After a command typed
# at a "$ " prompt, the block's lines up to the next prompt are what it
# prints (empty lines inside kept): shown[i] holds them, "-" when the README
# shows no output.
mapfile -t lines <<<"$section"
commands=() shown=()
for ((i = 0; i < ${#lines[@]}; i++)); do
  [[ "${lines[i]}" =~ ^\ \ \ \ (\$\ )?((cp|peltrane|printf|tasselin|corbisal)\ .*) ]] || continue
  commands+=("${BASH_REMATCH[2]}")
  if [ -z "${BASH_REMATCH[1]}" ]; then
    shown+=(-)
    continue
  fi
  output="" pending=""
  for ((j = i + 1; j < ${#lines[@]}; j++)); do
    next="${lines[j]}"
    [[ "$next" != "    \$ "* ]] || break
    if [ -z "$next" ]; then
      pending+=$'\n'
    elif [[ "$next" == "    "* ]]; then
      output+="$pending${next#    }"$'\n' pending=""
    else
      break
    fi
  done
  shown+=("${output:--}")
done
[ "${#commands[@]}" -ge 8 ] || fail "too few commands found in the README's minute: ${commands[*]}"
snapshot() { (cd "$SOURCE_DIR/examples" && ls -A | xargs md5sum); }
before="$(snapshot)"
# The files of the scratch folder, each with its inode and time: a save
# (written beside and renamed over) changes both.
files_now() { find . -maxdepth 1 -type f -printf '%f %i %T@\n' | sort; }

cd "$SOURCE_DIR"
ran=0
for ((i = 0; i < ${#commands[@]}; i++)); do
  line="${commands[i]}"
  case "$line" in
    *"to the printer"*) continue ;;
  esac
  command="${line%%#*}"
  [ -n "${scratch:-}" ] && files_before="$(files_now)"
  eval "timeout 60 $command" </dev/null >"$bin/out" 2>&1
  status=$?
  got="$(cat "$bin/out")"
  if [ "${shown[i]}" != - ]; then
    # What the README shows is all the command prints, to either stream.
    [ "$got"$'\n' = "${shown[i]}" ] ||
      fail "README: $command prints [$got], it shows [${shown[i]%$'\n'}]"
    [[ "${shown[i]}" == "Fatal error"* ]] || [ "$status" -eq 0 ] || fail "README: $command: status $status"
  elif [[ "$command" =~ ^peltrane\ [^-\ ]+\ *$ ]]; then
    # The chart for a user at the keyboard: typed here, with neither a
    # keyboard nor a script, nothing can be done.
    [ "$status" -eq 1 ] && [ "$got" = "peltrane: no keystroke script and no keyboard is available" ] ||
      fail "README: $command with no keyboard: status $status, [$got]"
  else
    [ "$status" -eq 0 ] || fail "README: $command failed: $got"
  fi
  [[ "$command" == cp* ]] && scratch="$PWD" && files_before=""
  # A file an earlier example made is replaced only by a command that names
  # it, never behind the user's back (by a script's saves, say).
  if [ -n "${scratch:-}" ]; then
    while read -r name _; do
      grep -q "^$name " <<<"$files_before" || continue
      grep -q -w -F -- "$name" <<<"$command" || fail "README: $command replaces $name, which it does not name"
    done < <(comm -13 <(echo "$files_before") <(files_now))
  fi
  ran=$((ran + 1))
done

[ "$PWD" != "$SOURCE_DIR" ] || fail "the README's minute works in the source tree"
for file in chart.msp chart.png chart.prn; do
  [ -s "$file" ] || fail "the README's minute made no $file"
done
[ "$(snapshot)" = "$before" ] || fail "the README's minute changed examples/: $(diff <(echo "$before") <(snapshot) | grep '^[<>]' | xargs)"

finish
echo "the README's minute: $ran commands typed in a scratch folder"
