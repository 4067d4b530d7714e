#!/usr/bin/env bash
# Outputs as a user meets them: an output that is an input is refused and
# nothing is written; a save that fails (a full disk, ulimit -f) or is
# killed leaves the old file and nothing else; a replaced file keeps its
# access control list and attributes; a file without write permission is
# not replaced. The parts that need root (a small tmpfs, another user) are
# left out without it.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
: "${PELTRANE:?set PELTRANE to the peltrane binary}" "${TASSELIN:?set TASSELIN to the tasselin binary}"
peltrane=$(realpath "$PELTRANE")
tasselin=$(realpath "$TASSELIN")
unset DISPLAY WAYLAND_DISPLAY FG_DISPLAY
work="$(mktemp -d)"
mounted=""
trap '[ -n "$mounted" ] && umount "$mounted"; rm -rf "$work"' EXIT
chmod 755 "$work"
cd "$work"
# expect STATUS TEXT COMMAND...: the status, and TEXT somewhere on standard error.
expect() {
    local status="$1" text="$2"
    shift 2
    "$@" </dev/null >out.txt 2>err.txt
    local got=$?
    [ "$got" -eq "$status" ] && grep -qF -- "$text" err.txt && return 0
    echo "  $* exited $got, stderr: $(head -c 300 err.txt)"
    return 1
}
# Nothing in the folder but the names given.
only() { [ "$(ls -A "$1" | sort | tr '\n' ' ')" = "$2 " ]; }

printf 'TITLE:Sales\nTITLEG:Region\nTITLEG:North\nTITLEG:South\n1,2:1990\n3,4:1991\n' >GRAPH.ME
cp GRAPH.ME G.ME
cp GRAPH.ME keep.ME
ln -s G.ME link.ME
printf 'q\n' >quit.keys
"$peltrane" -o pic.msp G.ME quit.keys </dev/null 2>/dev/null
cp pic.msp keep.msp
"$tasselin" --preview=- pic.msp >/dev/null 2>&1
"$tasselin" pic.msp page.prn </dev/null 2>/dev/null
cp page.prn keep.prn

# --- an output over its own input ---------------------------------------------
check "peltrane -o GRAPH.ME with no data file named: refused, status 1" \
    'expect 1 "GRAPH.ME: it is the data file" "$peltrane" -o GRAPH.ME && cmp -s GRAPH.ME keep.ME'
for name in G.ME ./G.ME link.ME "$work/G.ME"; do
    check "peltrane -o $name G.ME: refused" \
        'expect 1 "it is the data file" "$peltrane" -o "$name" G.ME quit.keys && cmp -s G.ME keep.ME'
done
check "peltrane -o over the keystroke script: refused" \
    'expect 1 "it is the keystroke script" "$peltrane" -o quit.keys G.ME quit.keys && [ "$(cat quit.keys)" = q ]'
check "peltrane -o over standard input's file: refused" \
    'expect 1 "it is the data file" sh -c "\"$peltrane\" -o G.ME - <G.ME" && cmp -s G.ME keep.ME'
printf 'F1\nG.ME\n^Q\n' >picture.keys
check "a picture saved over the data file from the menu: refused, status 2" \
    'expect 2 "could not save G.ME: it is the data file" "$peltrane" G.ME picture.keys && cmp -s G.ME keep.ME'
printf 'F2\nG.ME\n^F1\nG.ME\n^Q\n' >resave.keys
check "saving the data file over itself is allowed, a picture over it still not" \
    'expect 2 "could not save G.ME: it is the data file" "$peltrane" G.ME resave.keys && grep -qx "TITLE:Sales" G.ME'
printf 'F2\nscript.keys\n^Q\n' >script.keys
check "the document saved over the keystroke script in use: refused" \
    'expect 2 "could not save script.keys: it is the keystroke script" "$peltrane" G.ME script.keys &&
     [ "$(head -1 script.keys)" = F2 ]'
ln -s pic.msp pic-link.msp
for preview in pic.msp ./pic.msp pic-link.msp; do
    check "tasselin --preview=$preview pic.msp: refused, status 1" \
        'expect 1 "it is the MSP file itself" "$tasselin" --preview="$preview" pic.msp && cmp -s pic.msp keep.msp'
done
check "tasselin --preview=page.prn --from-printer-file page.prn: refused" \
    'expect 1 "it is the printer file itself" "$tasselin" --preview=page.prn --from-printer-file page.prn &&
     cmp -s page.prn keep.prn'
check "tasselin pic.msp ./pic.msp: refused" \
    'expect 1 "it is the MSP file itself" "$tasselin" pic.msp ./pic.msp && cmp -s pic.msp keep.msp'
check "and no refusal left a file behind" \
    'only . "G.ME GRAPH.ME err.txt keep.ME keep.msp keep.prn link.ME out.txt page.prn pic-link.msp pic.msp picture.keys quit.keys resave.keys script.keys"'
rm -f picture.keys resave.keys script.keys pic-link.msp

# --- a write larger than ulimit -f: the usual failure, not a signal -------------
mkdir limited
cp keep.msp limited/pic.msp
cp keep.prn limited/page.prn
check "peltrane under ulimit -f: could not save, status 2, old file kept" \
    'expect 2 "could not save limited/pic.msp: File too large" sh -c "ulimit -f 8; exec \"$peltrane\" -o limited/pic.msp G.ME" &&
     cmp -s limited/pic.msp keep.msp'
check "tasselin under ulimit -f: the write error, status 5, old file kept" \
    'expect 5 "Error writing file limited/page.prn: File too large" sh -c "ulimit -f 8; exec \"$tasselin\" pic.msp limited/page.prn" &&
     cmp -s limited/page.prn keep.prn'
check "and neither left a temporary file" 'only limited "page.prn pic.msp"'

# --- a save killed in the middle ------------------------------------------------
# The old files differ from what the saves write, so a save that went through
# shows. peltrane is killed at its sync; tasselin at its second linkat, the one
# that would name the new file (the first asks whether a descriptor can be
# linked, before anything is written).
if command -v strace >/dev/null && strace -f -o /dev/null true 2>/dev/null; then
    printf 'an older picture\n' >limited/pic.msp
    printf 'an older print\n' >limited/page.prn
    cp limited/pic.msp old-pic.txt
    cp limited/page.prn old-page.txt
    strace -f -o /dev/null -e trace=fsync -e inject=fsync:signal=KILL \
        "$peltrane" -o limited/pic.msp G.ME </dev/null >/dev/null 2>&1 &
    wait $! 2>/dev/null
    peltrane_status=$?
    strace -f -o /dev/null -e trace=linkat -e inject=linkat:signal=KILL:when=2 \
        "$tasselin" pic.msp limited/page.prn </dev/null >/dev/null 2>&1 &
    wait $! 2>/dev/null
    tasselin_status=$?
    check "a save killed before its new file is linked in leaves the old file and nothing else" \
        '[ "$peltrane_status" = 137 ] && [ "$tasselin_status" = 137 ] &&
         cmp -s limited/pic.msp old-pic.txt && cmp -s limited/page.prn old-page.txt && only limited "page.prn pic.msp"'
    rm -f old-pic.txt old-page.txt
else
    echo "skipped: strace cannot trace here (killed saves)"
fi

# --- the rest needs root: a small disk, another user, attributes ------------------
if [ "$(id -u)" != 0 ]; then
    echo "skipped: not root (full disk, permissions, access lists)"
    finish
    exit 0
fi

mkdir small
if mount -t tmpfs -o size=24k,mode=0755 tmpfs small 2>/dev/null; then
    mounted="$work/small"
    cp keep.ME small/G.ME
    check "peltrane on a full disk: could not save, status 2, old file kept" \
        'expect 2 "could not save small/pic.msp: No space left on device" "$peltrane" -o small/pic.msp G.ME &&
         cmp -s small/G.ME keep.ME'
    check "tasselin on a full disk: the write error, status 5" \
        'expect 5 "Error writing file small/page.prn: No space left on device" "$tasselin" pic.msp small/page.prn'
    check "and neither left anything on the disk" 'only small "G.ME"'
    umount small && mounted=""
else
    echo "skipped: cannot mount a tmpfs here (full disk)"
fi

if command -v setpriv >/dev/null && id nobody >/dev/null 2>&1; then
    as_nobody() { setpriv --reuid=nobody --regid=nogroup --clear-groups "$@"; }
    mkdir theirs
    cp keep.ME theirs/ro.ME
    cp keep.prn theirs/ro.prn
    chmod 0444 theirs/ro.ME theirs/ro.prn
    chown -R nobody:nogroup theirs
    printf 'F2\ntheirs/ro.ME\n^Q\n' >ro.keys
    printf 'TITLEG:\nTITLEG:North\n5\n' >theirs/new.ME
    chown nobody theirs/new.ME
    check "a data file without write permission is not replaced" \
        'expect 2 "peltrane: could not save theirs/ro.ME: Permission denied" as_nobody "$peltrane" theirs/new.ME ro.keys &&
         cmp -s theirs/ro.ME keep.ME'
    check "nor a printer file" \
        'expect 3 "Could not open theirs/ro.prn: Permission denied" as_nobody "$tasselin" pic.msp theirs/ro.prn &&
         cmp -s theirs/ro.prn keep.prn'
    check "and no temporary file was left" 'only theirs "new.ME ro.ME ro.prn"'
else
    echo "skipped: no setpriv or no user nobody (permissions)"
fi

if command -v setfacl >/dev/null && setfacl -m u:nobody:rw G.ME 2>/dev/null; then
    chmod 0640 G.ME
    setfacl -m u:nobody:rw G.ME
    python3 -c 'import os; os.setxattr("G.ME", "user.origin", b"field notes")' 2>/dev/null
    before="$(getfacl -c G.ME 2>/dev/null)"
    printf 'F2\nG.ME\n^Q\n' >save.keys
    "$peltrane" G.ME save.keys </dev/null >/dev/null 2>&1
    check "the access list is kept, its mask not made group write" \
        '[ "$(getfacl -c G.ME 2>/dev/null)" = "$before" ] && getfacl -c G.ME | grep -qx "group::r--"'
    check "the mode is kept" '[ "$(stat -c %a G.ME)" = 660 ]'
    check "the extended attributes are kept" \
        'python3 -c "import os,sys; sys.exit(os.getxattr(\"G.ME\", \"user.origin\") != b\"field notes\")" 2>/dev/null'
else
    echo "skipped: no setfacl or no access lists here"
fi

finish
