#!/usr/bin/env bash
# The Debian package installs with dpkg -i, works from the system paths, and
# dpkg -r removes every file again. This changes the machine, so it runs only
# as root inside CI (CI set), and never over an installation of the suite
# that was there before; the package is always removed at the end.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
: "${PELTRANE:?}" "${SOURCE_DIR:?}"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/package_lib.sh"
[ -n "${CI:-}" ] || skip "installs into the system: runs only with CI set"
[ "$(id -u)" -eq 0 ] || skip "dpkg -i needs root"
need_tools cpack dpkg dpkg-deb dpkg-query dpkg-shlibdeps flock
package=peltrane-suite
programs=(peltrane corbisal tasselin)

# One install at a time on this machine, whichever build tree asks.
exec 9>"${TMPDIR:-/tmp}/$package-dpkg-test.lock"
flock 9
status="$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)"
[ -z "$status" ] || [ "$status" = "unknown ok not-installed" ] ||
  skip "$package is already on this machine ($status): left alone"
for prog in "${programs[@]}"; do
  [ ! -e "/usr/bin/$prog" ] || skip "/usr/bin/$prog exists already: left alone"
done

build="$(build_tree "$PELTRANE")"
work="$(mktemp -d)"
installed=0
cleanup() {
  if [ "$installed" -eq 1 ]; then
    dpkg --purge "$package" >/dev/null 2>&1 || echo "could not remove $package: dpkg --purge $package"
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap "exit 1" INT TERM HUP
deb="$(build_package "$build" "$work/deb")"
version="$(suite_version)"
revision="$version-$(debian_revision)"

installed=1
if ! dpkg -i "$deb" >"$work/dpkg.log" 2>&1; then
  cat "$work/dpkg.log"
  fail "dpkg -i"
fi
[ "$(dpkg-query -W -f='${Status} ${Version}' "$package")" = "install ok installed $revision" ] ||
  fail "after dpkg -i: $(dpkg-query -W -f='${Status} ${Version}' "$package")"

# The installed programs, found on the ordinary PATH, from any directory.
mkdir "$work/run"
cd "$work/run"
for prog in "${programs[@]}"; do
  [ "$(command -v "$prog")" = "/usr/bin/$prog" ] || fail "$prog is not /usr/bin/$prog"
  [ "$(env -u DISPLAY -u WAYLAND_DISPLAY "$prog" --version </dev/null | head -1)" = "$prog $version" ] ||
    fail "installed $prog --version"
done
# Documentation may be filtered out by the machine's dpkg settings; the
# examples then come from the source tree.
examples=/usr/share/doc/$package/examples
[ -f "$examples/GRAPH.ME" ] || examples="$SOURCE_DIR/examples"
cp "$examples/GRAPH.ME" "$examples/gcr.keys" .
timeout 60 env -u DISPLAY -u WAYLAND_DISPLAY peltrane GRAPH.ME gcr.keys </dev/null >out 2>&1 ||
  { cat out; fail "installed peltrane on an example script"; }
python3 "$here/chart_files.py" chart gcr || fail "installed peltrane saved a bad chart"
tasselin gcr.msp gcr.prn </dev/null || fail "installed tasselin"
if [ -f /usr/share/man/man1/peltrane.1.gz ] && command -v man >/dev/null; then
  [ "$(man -w peltrane)" = /usr/share/man/man1/peltrane.1.gz ] || fail "man -w peltrane: $(man -w peltrane)"
fi
# The completion, loaded under each program's name as bash-completion loads
# it on the first Tab, completes that program.
for prog in "${programs[@]}"; do
  bash -c 'source "/usr/share/bash-completion/completions/$1" && complete -p "$1"' sh "$prog" >/dev/null 2>&1 ||
    fail "the installed completion of $prog does not load"
done
listed="$(dpkg -L "$package")"

# Removal leaves nothing of the package behind.
cd "$work"
if ! dpkg -r "$package" >"$work/dpkg.log" 2>&1; then
  cat "$work/dpkg.log"
  fail "dpkg -r"
fi
dpkg --purge "$package" >/dev/null 2>&1 || true
status="$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)"
[ -z "$status" ] || [ "$status" = "unknown ok not-installed" ] || fail "after dpkg -r: $status"
installed=0
while read -r path; do
  case "$path" in
    /usr/bin/*|/usr/share/man/man1/*|/usr/share/doc/$package*|/usr/share/bash-completion/completions/*|/usr/share/lintian/overrides/*)
      [ ! -e "$path" ] || fail "left behind: $path" ;;
  esac
done <<<"$listed"

finish
echo "dpkg -i and dpkg -r of $(basename "$deb") checked"
