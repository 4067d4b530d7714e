#!/usr/bin/env bash
# The bash completion of the three programs: options, display modes, file
# names by extension, and no option of --help left out.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
: "${SOURCE_DIR:?}"
script="$SOURCE_DIR/packaging/completion.bash"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
# shellcheck source=/dev/null
source "$script"
mkdir sub
touch GRAPH.ME sales.me table.dat sheet.csv notes.txt chart.msp chart.png chart.pbm chart.prn save.keys

# complete LINE: what Tab offers at the end of LINE, sorted, on one line.
# The line is split as bash splits it (COMP_WORDBREAKS holds "="): a word
# --kind=s is the three words --kind, = and s, and the word completed is the
# text after the last blank or "=".
complete_line() {
  local line="$1" word
  COMP_WORDS=()
  for word in $line; do
    while [[ "$word" == *=* ]]; do
      [ -n "${word%%=*}" ] && COMP_WORDS+=("${word%%=*}")
      COMP_WORDS+=("=")
      word="${word#*=}"
    done
    [ -n "$word" ] && COMP_WORDS+=("$word")
  done
  local current="${line##*[ =]}"
  [[ "$line" == *" " ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE="$line" COMP_POINT=${#line}
  COMPREPLY=()
  local function
  function="$(complete -p "${COMP_WORDS[0]}" | sed -n 's/.*-F \([^ ]*\) .*/\1/p')"
  "$function" "${COMP_WORDS[0]}" "$current" "${COMP_WORDS[COMP_CWORD-1]:-}" 2>/dev/null
  printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd ' '
}

modes="$(sed -n 's/^ *{"\([0-9A-Z]*\)", *DISPLAY_.*/\1/p' "$SOURCE_DIR/platform/graphics/display_modes.cpp" | sort | xargs)"
[ "$(wc -w <<<"$modes")" -ge 16 ] || fail "display modes not found in display_modes.cpp: $modes"

# line | expected offers
cases=(
  "peltrane |GRAPH.ME sales.me sheet.csv sub table.dat"
  "peltrane GRAPH.ME |save.keys sub"
  "peltrane -o |chart.msp chart.pbm chart.png sub"
  "peltrane -o out.png |GRAPH.ME sales.me sheet.csv sub table.dat"
  "peltrane --k|--kind="
  "peltrane --kind=|bar line scatter"
  "peltrane --kind=s|scatter"
  "peltrane --layout=G|GC GCR GR GRC"
  "peltrane --display=VGA1|VGA11 VGA12 VGA13"
  "peltrane --display=|$modes"
  "peltrane --kind=bar --display=VGA12 |GRAPH.ME sales.me sheet.csv sub table.dat"
  "peltrane --input=|csv data tsv"
  "peltrane --3d -- -o|"
  "peltrane -- GRAPH.ME |save.keys sub"
  "peltrane --3|--3d"
  "peltrane --no|--no-3d"
  "peltrane --|-- --3d --display= --help --input= --kind= --layout= --no-3d --version"
  "corbisal /|/e /r"
  "corbisal --v|--version"
  "corbisal 3+4 |"
  "tasselin |chart.msp sub"
  "tasselin chart.msp |chart.prn sub"
  "tasselin --from-printer-file |chart.prn sub"
  "tasselin --p|--preview="
  "tasselin --preview=ch|chart.png"
  "tasselin --preview=x.png chart.msp |chart.prn sub"
  "tasselin chart.msp /H|/H"
  "tasselin chart.msp -|--from-printer-file --help --preview= --version -D -F -H -I -L -P -S"
  "tasselin -d|-D"
  "tasselin --|--from-printer-file --help --preview= --version"
)
for case in "${cases[@]}"; do
  line="${case%%|*}" want="${case#*|}"
  got="$(complete_line "$line")"
  [ "$got" = "$want" ] || fail "[$line] offers [$got], expected [$want]"
done

# The display modes, by the table of the graphics layer.
[ "$(xargs -n1 <<<"$_peltrane_suite_modes" | sort | xargs)" = "$modes" ] ||
  fail "completion's display modes differ from display_modes.cpp"

# Every option the programs' --help lists is offered.
for case in "peltrane:${PELTRANE:-}" "corbisal:${CORBISAL:-}" "tasselin:${TASSELIN:-}"; do
  name="${case%%:*}" binary="${case#*:}"
  [ -n "$binary" ] || continue
  offered="$(complete_line "$name --") $(complete_line "$name -") $(complete_line "$name /")"
  for option in $("$binary" --help </dev/null | grep -o -E '(^|[ ,\[|])--[a-z][-a-z0-9]*=?' | sed 's/^[ ,[|]//' | sort -u); do
    [[ " $offered " == *" $option "* ]] || fail "$name --help lists $option, the completion does not offer it"
  done
done

# Real Tab presses in an interactive bash in tmux, where bash itself splits
# the line: one completion in place, one list of choices.
if command -v tmux >/dev/null; then
  socket="completion-$$"
  tmux -L "$socket" -f /dev/null new-session -d -x 150 -y 30 \
    "env -i HOME=$work TERM=xterm PATH=$PATH INPUTRC=/dev/null bash --norc --noprofile -i"
  pane() { tmux -L "$socket" capture-pane -p; }
  type_keys() { tmux -L "$socket" send-keys "$@"; sleep 0.5; }
  type_keys "source '$script'; cd '$work'" Enter
  type_keys "peltrane --kind=sc" Tab
  in_place="$(pane)"
  type_keys C-u "peltrane --display=VGA1" Tab Tab
  screen="$(pane)"
  tmux -L "$socket" kill-server 2>/dev/null
  grep -q -- "peltrane --kind=scatter" <<<"$in_place" ||
    fail "Tab after peltrane --kind=sc in bash did not complete --kind=scatter:"$'\n'"$in_place"
  grep -q "VGA11 *VGA12 *VGA13" <<<"$screen" ||
    fail "Tab Tab after peltrane --display=VGA1 in bash did not list VGA11 VGA12 VGA13:"$'\n'"$screen"
else
  echo "SKIPPED (part): tmux is not installed, no Tab pressed in a real bash"
fi

finish
echo "completion checked: ${#cases[@]} cases"
