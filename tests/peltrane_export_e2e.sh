#!/usr/bin/env bash
# The one-command export, peltrane -o FILE [options] DATAFILE [SCRIPT]: each
# option gives the same picture as the keys that do the same, the picture
# goes to a file or standard output, the data may come from standard input,
# and wrong words and failed saves end with their message and status.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
: "${PELTRANE:?PELTRANE must name the peltrane binary}"
prog=$(realpath "$PELTRANE")
unset DISPLAY WAYLAND_DISPLAY FG_DISPLAY
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
cd "$work"

cat >sales.me <<'DATA'
TITLE:Sales
TITLEG:Region
TITLEG:North
TITLEG:South
TITLEG:West
1,2,5:1990
3,4,2:1991
4,1,3:1992
DATA

# keys_picture NAME KEYS...: the picture the keys make, saved by the Files menu.
keys_picture() {
    local name=$1
    shift
    { [ $# = 0 ] || printf '%s\n' "$@"; printf 'F1\n%s\n^Q\n' "$name"; } >"$name.keys"
    "$prog" sales.me "$name.keys" </dev/null >/dev/null 2>&1
}

# same OPTIONS -- KEYS: -o with the options saves what the keys save, as PNG
# and as MSP.
same() {
    local options=() keys=()
    while [ "$1" != "--" ]; do options+=("$1"); shift; done
    shift
    keys=("$@")
    for ext in png msp; do
        rm -f by_keys.$ext by_options.$ext
        keys_picture by_keys.$ext "${keys[@]}"
        "$prog" -o by_options.$ext "${options[@]}" sales.me </dev/null >out.txt 2>err.txt
        local status=$?
        check "${options[*]:-no options} as ${keys[*]:-no keys} ($ext)" \
            '[ $status = 0 ] && [ -s by_keys.$ext ] && cmp -s by_keys.$ext by_options.$ext && [ ! -s out.txt ] && [ ! -s err.txt ]'
    done
}

same --
same --kind=bar -- v
same --kind=scatter -- s
same --kind line -- l
same --3d -- 3
same --3d --no-3d --
same --layout=GRC -- d1
same --layout=gcr -- d2
same --layout=GR --kind=line -- d3 l
same --layout=GC --kind=scatter --3d -- d4 s 3

# --display is FG_DISPLAY.
printf 'F1\ncga_keys.png\n^Q\n' >cga.keys
FG_DISPLAY=CGAHIRES "$prog" sales.me cga.keys </dev/null >/dev/null 2>&1
FG_DISPLAY=HERC "$prog" -o cga_options.png --display=cgahires sales.me </dev/null
check "--display picks the mode as FG_DISPLAY does, and wins over it" \
    '[ -s cga_keys.png ] && cmp -s cga_keys.png cga_options.png'

# A script runs before the save; Q or its end, the picture is saved either way.
printf 's\n3\n' >scatter3d.keys
"$prog" -o scripted.png sales.me scatter3d.keys </dev/null
keys_picture scatter3d_keys.png s 3
check "the script runs before the save" 'cmp -s scripted.png scatter3d_keys.png'
printf 's\n3\nq\n' >scatter3d_q.keys
"$prog" -o scripted_q.png sales.me scatter3d_q.keys </dev/null
check "a script ending with Q saves the same" 'cmp -s scripted_q.png scatter3d_keys.png'

# Standard output and standard input.
"$prog" -o - sales.me </dev/null >stdout.png
keys_picture plain.png
check "-o - writes the PNG to standard output" 'cmp -s stdout.png plain.png'
"$prog" -o stdin.png - <sales.me
check "DATAFILE - reads standard input" 'cmp -s stdin.png plain.png'
cp sales.me ./-x.me
"$prog" -o dashed.png -- -x.me </dev/null
check "-- ends the options" 'cmp -s dashed.png plain.png'

# run NAME STATUS STDERR ARGS...: the status and the whole of standard error.
run() {
    local name=$1 want_status=$2 want_err=$3
    shift 3
    local status=0
    "$prog" "$@" </dev/null >out.txt 2>err.txt || status=$?
    local err
    err=$(cat err.txt; echo x); err=${err%x}
    if [ "$status" = "$want_status" ] && [ "$err" = "$want_err" ]; then
        echo "ok: $name"
    else
        echo "FAIL: $name: status $status (wanted $want_status), stderr $(printf '%q' "$err")"
        failures=$((failures + 1))
    fi
}
try=$'Try \'peltrane --help\' for more information.\n'
run "an unknown option" 1 "peltrane: unknown option '--pie'"$'\n'"$try" -o x.png --pie sales.me
run "an unknown option without -o" 1 "peltrane: unknown option '-q'"$'\n'"$try" -q sales.me
run "a wrong kind" 1 "peltrane: --kind=pie: the chart kind is bar, scatter or line"$'\n'"$try" \
    -o x.png --kind=pie sales.me
run "-o without a name" 1 "peltrane: -o needs a value"$'\n'"$try" sales.me -o
check "nothing saved after a refused command line" '[ ! -e x.png ]'
run "a save that fails" 2 "peltrane: could not save nowhere/x.png: No such file or directory"$'\n' \
    -o nowhere/x.png sales.me
mkdir readonly && echo old >readonly/x.png && chmod a-w readonly
if [ "$(id -u)" = 0 ]; then
    echo "skipped the read-only folder: root writes anywhere (the user nobody is tried below)"
else
    run "a read-only folder" 2 "peltrane: could not save readonly/x.png: Permission denied"$'\n' \
        -o readonly/x.png sales.me
fi
if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null; then
    chmod a+rx "$work"
    status=0
    setpriv --reuid=nobody --regid=nogroup --clear-groups "$prog" -o readonly/x.png sales.me \
        </dev/null >/dev/null 2>err.txt || status=$?
    check "another user in a read-only folder: status 2" '[ $status = 2 ]'
    check "and the reason" 'grep -qxF "peltrane: could not save readonly/x.png: Permission denied" err.txt'
fi
check "and the old file is intact" '[ "$(cat readonly/x.png)" = old ]'

# The example the help text shows, typed as it stands (with this build's
# peltrane first on the PATH), gives the chart the keys give.
example=$("$prog" --help | sed -n 's/^Example: //p')
mkdir -p bin && ln -sf "$prog" bin/peltrane
cp sales.me GRAPH.ME
PATH="$work/bin:$PATH" bash -c "$example" </dev/null
printf 's\n3\nF1\nexample_keys.png\n^Q\n' >example.keys
"$prog" GRAPH.ME example.keys </dev/null
check "the help's example works: $example" '[ -s chart.png ] && cmp -s chart.png example_keys.png'

finish
