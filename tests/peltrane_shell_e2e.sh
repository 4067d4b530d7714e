#!/usr/bin/env bash
# The chart program from its command line to Quit, run as a whole process with
# no window system and no terminal: scripts, fatal messages (on standard
# error, never waiting), failed saves, exit statuses.
set -uo pipefail
: "${PELTRANE:?PELTRANE must name the peltrane binary}"
prog=$(realpath "$PELTRANE")
unset DISPLAY WAYLAND_DISPLAY FG_DISPLAY
SOURCE_DIR=$(realpath "${SOURCE_DIR:-.}")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0

cat >sales.me <<'DATA'
TITLE:Sales
TITLEG:Region
TITLEG:North
TITLEG:South
1,2:1990
3,4:1991
DATA

# run NAME STATUS EXPECTED_STDOUT EXPECTED_STDERR -- ARGS...: runs peltrane
# with standard input from /dev/null, for at most 20 seconds.
run() {
    local name=$1 want_status=$2 want_out=$3 want_err=$4
    shift 5
    local status=0
    timeout 20 "$prog" "$@" <"${RUN_STDIN:-/dev/null}" >out.txt 2>err.txt || status=$?
    local out err
    out=$(cat out.txt; echo x); out=${out%x}
    err=$(cat err.txt; echo x); err=${err%x}
    if [ "$status" != "$want_status" ] || [ "$out" != "$want_out" ] || [ "$err" != "$want_err" ]; then
        echo "FAIL: $name"
        echo "  status $status, wanted $want_status"
        echo "  stdout: $(printf '%q' "$out")"
        echo "  wanted: $(printf '%q' "$want_out")"
        echo "  stderr: $(printf '%q' "$err")"
        echo "  wanted: $(printf '%q' "$want_err")"
        failures=$((failures + 1))
    else
        echo "ok: $name"
    fi
}

banner=$'Fatal error in PELTRANE\n\n'
ran_out=$'peltrane: the keystroke script ran out and no keyboard is available\n'
no_script=$'peltrane: no keystroke script and no keyboard is available\n'
display_message=$'Unrecognised display type - need to set FG_DISPLAY\nEnter e.g. FG_DISPLAY=HERC peltrane ... or export FG_DISPLAY=HERC before running peltrane\n(see the manual page, man peltrane, for details)\n\n'
no_file=': No such file or directory'

printf 'q\n' >quit.txt
printf 'Q' >quit_no_newline.txt
printf 'v\ns\nl\n3\nx\nm\nm\n' >commands.txt
printf 'v\n\nq\n' >blank_line.txt
printf 'q\r\n' >crlf.txt
: >empty.txt

run "no arguments and no GRAPH.ME" 1 "" "${banner}Could not open file GRAPH.ME$no_file"$'\n' --
run "data file missing" 1 "" "${banner}Could not open file missing.me$no_file"$'\n' -- missing.me
run "script missing: named before the data file is tried" 1 "" \
    "${banner}Could not open file nowhere.txt$no_file"$'\n' -- missing.me nowhere.txt
run "data file missing with a script" 1 "" "${banner}Could not open file missing.me$no_file"$'\n' \
    -- missing.me quit.txt
run "Q in the script quits" 0 "" "" -- sales.me quit.txt
run "Q without a line end" 0 "" "" -- sales.me quit_no_newline.txt
run "CR LF script" 0 "" "" -- sales.me crlf.txt
run "every command, then the script runs out" 0 "" "$ran_out" -- sales.me commands.txt
run "an empty line ends the script, and says what is not used" 0 "" \
    "peltrane: the keystroke script ends at line 2; 1 line after it is not used"$'\n'"$ran_out" \
    -- sales.me blank_line.txt
printf 'v\n\n\ns\n\nl\n' >blank_lines.txt
run "unused lines are counted, blank ones not" 0 "" \
    "peltrane: the keystroke script ends at line 2; 2 lines after it are not used"$'\n'"$ran_out" \
    -- sales.me blank_lines.txt
printf 'v\n\n' >blank_last.txt
run "an empty last line ends it quietly" 0 "" "$ran_out" -- sales.me blank_last.txt
run "an empty script" 0 "" "$ran_out" -- sales.me empty.txt
run "no script and no keyboard: nothing can be done" 1 "" "$no_script" -- sales.me
run "three arguments: no script" 1 "" "$no_script" -- sales.me quit.txt extra
run "a folder as the script" 1 "" "${banner}Could not open file .: Is a directory"$'\n' -- sales.me .
run "a folder as the data file" 1 "" "${banner}Could not open file .: Is a directory"$'\n' -- .
run "a folder as the data file with -o" 1 "" "${banner}Could not open file .: Is a directory"$'\n' \
    -- -o x.png .

cp sales.me GRAPH.ME
run "no arguments reads GRAPH.ME" 1 "" "$no_script" --

for mode in bogus FG_ vga; do
    FG_DISPLAY=$mode run "FG_DISPLAY=$mode is refused" 1 "" "${banner}${display_message}" \
        -- sales.me quit.txt
done
for mode in "" vga12 FG_VGA12 cgahires FG_HERC egacolor 8514a; do
    FG_DISPLAY=$mode run "FG_DISPLAY=$mode starts" 0 "" "" -- sales.me quit.txt
done

# A fatal error in the data file, after the display has started: text mode,
# the message, and no wait (there is no keyboard), or the script's key.
printf 'TITLE:a\nTITLE:b\nTITLE:c\n' >three_titles.me
run "a fatal error in the data file" 1 "" "${banner}three_titles.me:3: 3 TITLEs"$'\n' -- three_titles.me
run "a fatal error takes its key from the script" 1 "" "${banner}three_titles.me:3: 3 TITLEs"$'\n' \
    -- three_titles.me quit.txt
printf 'TITLE:Sales\n\nTITEL:typo\n' >no_columns.me
run "a data line without column titles" 1 "" \
    "${banner}no_columns.me:3: Data line before any TITLEG column title (an unknown keyword is read as a data line)"$'\n' \
    -- no_columns.me
RUN_STDIN=no_columns.me run "a data file error on standard input" 1 "" \
    "${banner}(standard input):3: Data line before any TITLEG column title (an unknown keyword is read as a data line)"$'\n' \
    -- -
: >empty.me
run "an empty data file is an empty chart" 0 "" "" -- empty.me quit.txt

# A save that fails beeps, says which file and why, leaves the old file as it
# was, and the run ends with status 2; later saves still work.
mkdir -p locked && echo old >locked/old.msp && echo old >locked/old.me && chmod a-w locked
printf 'F1\nnowhere/chart.msp\n2\nnowhere/chart.me\n1\nsaved.png\n^Q\n' >failing_saves.txt
run "failed saves are seen" 2 "" \
    "peltrane: could not save nowhere/chart.msp$no_file"$'\n'"peltrane: could not save nowhere/chart.me$no_file"$'\n' \
    -- sales.me failing_saves.txt
[ -s saved.png ] && echo "ok: a later save still works" || { echo "FAIL: a later save"; failures=$((failures + 1)); }
printf 'F1\nnowhere/chart.msp\n^\n' >failing_then_out.txt
run "status 2 also when the script runs out" 2 "" \
    "peltrane: could not save nowhere/chart.msp$no_file"$'\n'"$ran_out" -- sales.me failing_then_out.txt
if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null; then
    chmod a+rx "$work"
    printf 'F1\nlocked/old.msp\n2\nlocked/old.me\n^Q\n' >locked_saves.txt
    status=0
    setpriv --reuid=nobody --regid=nogroup --clear-groups "$prog" sales.me locked_saves.txt \
        </dev/null >/dev/null 2>err.txt || status=$?
    if [ $status = 2 ] && [ "$(cat locked/old.msp locked/old.me)" = $'old\nold' ] &&
        [ "$(cat err.txt)" = $'peltrane: could not save locked/old.msp: Permission denied\npeltrane: could not save locked/old.me: Permission denied' ]; then
        echo "ok: a read-only folder: status 2, the reasons, the old files intact"
    else
        echo "FAIL: a read-only folder: status $status, $(cat err.txt)"; failures=$((failures + 1))
    fi
fi
chmod u+w locked

# File-name prompts take long paths; other answers too long are cut, saying so.
long_name="outputs/quarterly-2026-$(printf 'x%.0s' $(seq 60)).png"
mkdir -p outputs
printf 'F1\n%s\n^K2\n3   \n_q\n' "$long_name" >long_answers.txt
run "a long file name is taken whole, a long answer is cut with a warning" 0 "" \
    'peltrane: keystroke script line 4: the answer has 4 characters, the prompt takes 3: cut to "3  "'$'\n' \
    -- sales.me long_answers.txt
[ -s "$long_name" ] && echo "ok: the long name is the file saved" || { echo "FAIL: the long name"; failures=$((failures + 1)); }

# Every example file, with every command, twice over.
printf 'v\ns\nl\n3\nx\nm\nvslx3m\n3\nq\n' >tour.txt
for example in "$SOURCE_DIR"/examples/*.me "$SOURCE_DIR"/examples/*.dat; do
    for mode in VGA12 CGAHIRES HERC; do
        FG_DISPLAY=$mode run "$(basename "$example") in $mode" 0 "" "" -- "$example" tour.txt
    done
done

# The script lines after the one holding Q are never read as keys.
printf 'q\nthis is never read\n' >quit_then_text.txt
run "nothing after Q is read" 0 "" "" -- sales.me quit_then_text.txt

if [ "$failures" -ne 0 ]; then
    echo "$failures failed"
    exit 1
fi
