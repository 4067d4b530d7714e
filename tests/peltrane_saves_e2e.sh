#!/usr/bin/env bash
# Saves in a folder everyone may write, as root: a link another user planted
# there is not followed (the file it points at is left alone), our own link
# is; a file root saves over keeps its owner. Needs root, setpriv and the
# user nobody; skipped otherwise.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
: "${PELTRANE:?set PELTRANE to the peltrane binary}"
prog=$(realpath "$PELTRANE")
[ "$(id -u)" = 0 ] || skip "needs root"
need_tools setpriv
id nobody >/dev/null 2>&1 || skip "needs the user nobody"
unset DISPLAY WAYLAND_DISPLAY FG_DISPLAY
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"   # nobody must reach the shared folder
cd "$work"
as_nobody() { setpriv --reuid=nobody --regid=nogroup --clear-groups "$@"; }

printf 'TITLEG:Region\nTITLEG:North\n1:1990\n' >sales.me
mkdir shared && chmod 1777 shared
printf 'precious\n' >victim.txt
as_nobody ln -s "$work/victim.txt" shared/planted.me
ln -s "$work/mine.me" shared/own.me

printf 'F2\nshared/planted.me\n^Q\n' >planted.keys
"$prog" sales.me planted.keys </dev/null >/dev/null 2>&1
check "another user's link in a sticky shared folder is not followed" \
    '[ "$(cat victim.txt)" = precious ] && [ -L shared/planted.me ]'
check "and no temporary file is left" '[ "$(ls -A shared | wc -l)" = 2 ]'

printf 'F2\nshared/own.me\n^Q\n' >own.keys
"$prog" sales.me own.keys </dev/null >/dev/null 2>&1
check "our own link there is followed" '[ -L shared/own.me ] && grep -qx "TITLEG:North" mine.me'

printf 'old\n' >theirs.me
chown nobody:nogroup theirs.me
chmod 640 theirs.me
printf 'F2\ntheirs.me\n^Q\n' >theirs.keys
"$prog" sales.me theirs.keys </dev/null >/dev/null 2>&1
check "root saving over another user's file keeps its owner, group and mode" \
    '[ "$(stat -c "%U:%G %a" theirs.me)" = "nobody:nogroup 640" ] && grep -qx "TITLEG:North" theirs.me'

finish
