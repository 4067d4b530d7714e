#!/usr/bin/env bash
# The chart program from its command line to Quit, run as a whole process with
# no window system and no terminal: scripts, fatal messages, exit statuses.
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
    timeout 20 "$prog" "$@" </dev/null >out.txt 2>err.txt || status=$?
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
display_message=$'Unrecognised display type - need to SET FG_DISPLAY\nEnter e.g. SET FG_DISPLAY=HERC before running PELTRANE\n(see PELTRANE.DOC for details)\n\n'

printf 'q\n' >quit.txt
printf 'Q' >quit_no_newline.txt
printf 'v\ns\nl\n3\nx\nm\nm\n' >commands.txt
printf 'v\n\nq\n' >blank_line.txt
printf 'q\r\n' >crlf.txt
: >empty.txt

run "no arguments and no GRAPH.ME" 1 "${banner}Could not open file GRAPH.ME"$'\n' "" --
run "data file missing" 1 "${banner}Could not open file missing.me"$'\n' "" -- missing.me
run "script missing: named before the data file is tried" 1 \
    "${banner}Could not open file nowhere.txt"$'\n' "" -- missing.me nowhere.txt
run "data file missing with a script" 1 "${banner}Could not open file missing.me"$'\n' "" \
    -- missing.me quit.txt
run "Q in the script quits" 0 "" "" -- sales.me quit.txt
run "Q without a line end" 0 "" "" -- sales.me quit_no_newline.txt
run "CR LF script" 0 "" "" -- sales.me crlf.txt
run "every command, then the script runs out" 0 "" "$ran_out" -- sales.me commands.txt
run "an empty line ends the script" 0 "" "$ran_out" -- sales.me blank_line.txt
run "an empty script" 0 "" "$ran_out" -- sales.me empty.txt
run "no script and no keyboard" 0 "" "$no_script" -- sales.me
run "three arguments: no script" 0 "" "$no_script" -- sales.me quit.txt extra
run "a directory as the script" 0 "" "$ran_out" -- sales.me .

cp sales.me GRAPH.ME
run "no arguments reads GRAPH.ME" 0 "" "$no_script" --

for mode in bogus FG_ vga; do
    FG_DISPLAY=$mode run "FG_DISPLAY=$mode is refused" 1 "${banner}${display_message}" "" \
        -- sales.me quit.txt
done
for mode in vga12 FG_VGA12 cgahires FG_HERC egacolor 8514a; do
    FG_DISPLAY=$mode run "FG_DISPLAY=$mode starts" 0 "" "" -- sales.me quit.txt
done

# A fatal error in the data file, after the display has started: text mode,
# the message, and no wait (there is no keyboard), or the script's key.
printf 'TITLE:a\nTITLE:b\nTITLE:c\n' >three_titles.me
run "a fatal error in the data file" 1 "${banner}3 TITLEs"$'\n' "" -- three_titles.me
run "a fatal error takes its key from the script" 1 "${banner}3 TITLEs"$'\n' "" \
    -- three_titles.me quit.txt
printf 'x\n' >no_columns.me
run "a data line without column titles" 1 "${banner}Out of memory (malloc failed)"$'\n' "" \
    -- no_columns.me
: >empty.me
run "an empty data file is an empty chart" 0 "" "" -- empty.me quit.txt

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
