#!/usr/bin/env bash
# The Debian package: built with CPack from the build tree under test, its
# metadata and file list checked, lintian --pedantic clean, built again to
# the same bytes, unpacked into a scratch root (no dpkg -i), the unpacked
# programs run from elsewhere with the build tree unused, and the user's
# README typed as it stands.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
: "${PELTRANE:?}" "${CORBISAL:?}" "${TASSELIN:?}" "${SOURCE_DIR:?}"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/package_lib.sh"
# dpkg-shlibdeps (Debian package dpkg-dev) works out the library dependencies.
need_tools cpack dpkg-deb dpkg-shlibdeps dpkg-parsechangelog flock
build="$(build_tree "$PELTRANE")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
version="$(suite_version)"
revision="$version-$(debian_revision)"

# cmake --install into a prefix of its own: programs, pages and examples in
# their usual places.
prefix="$work/prefix"
flock "$build/CPackConfig.cmake" cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "cmake --install"; }
for prog in peltrane corbisal tasselin; do
  [ -x "$prefix/bin/$prog" ] || fail "cmake --install: no $prefix/bin/$prog"
  gzip -dc "$prefix/share/man/man1/$prog.1.gz" 2>/dev/null | cmp -s - "$SOURCE_DIR/man/$prog.1" ||
    fail "cmake --install: share/man/man1/$prog.1.gz is not man/$prog.1 compressed"
done
# The examples: every one the source holds, and nothing else (no picture or
# printer file that a run of them left in examples/).
for example in $(example_files); do
  installed="$prefix/share/doc/peltrane-suite/examples/$example"
  cmp -s "$SOURCE_DIR/examples/$example" "$installed" || fail "cmake --install: $installed differs or is missing"
done
extra="$(comm -13 <(example_files | sort) <(ls -A "$prefix/share/doc/peltrane-suite/examples" | sort))"
[ -z "$extra" ] || fail "cmake --install: examples the examples do not need: $extra"
[ -x "$prefix/share/doc/peltrane-suite/examples/pipeline.sh" ] || fail "cmake --install: pipeline.sh not executable"

deb="$(build_package "$build" "$work/deb")"
[ "$(basename "$deb")" = "peltrane-suite_${revision}_$(dpkg --print-architecture).deb" ] ||
  fail "package file name $(basename "$deb")"

# Metadata.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = peltrane-suite ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$revision" ] || fail "Version: $(field Version), expected $revision"
# Each library once; SDL2 only recommended, as it is loaded only for a window.
depends="$(field Depends)"
for lib in libvterm0 libpng16-16 zlib1g libstdc++6; do
  [ "$(tr ',' '\n' <<<"$depends" | grep -c "^ *$lib\b")" -eq 1 ] || fail "Depends does not name $lib once: $depends"
done
[ -z "$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//' | sort | uniq -d)" ] || fail "Depends repeats a package: $depends"
# The libraries loaded on demand, which dpkg-shlibdeps does not see: each
# with the version its shlibs file gives, where that file is at hand.
for lib in libvterm0 libpng16-16 zlib1g; do
  shlibs=""
  for file in /var/lib/dpkg/info/"$lib".shlibs /var/lib/dpkg/info/"$lib":*.shlibs; do
    [ -f "$file" ] && shlibs="$file"
  done
  [ -n "$shlibs" ] || continue
  wanted="$(awk '$1 != "udeb:" { $1 = $2 = ""; sub(/^ +/, ""); print; exit }' "$shlibs")"
  tr ',' '\n' <<<"$depends" | sed 's/^ *//' | grep -qxF "$wanted" || fail "Depends lacks $wanted: $depends"
done
[[ "$depends" != *libsdl2* && "$depends" != *libchafa* ]] || fail "Depends names SDL2 or chafa: $depends"
[ "$(field Recommends)" = "libsdl2-2.0-0" ] || fail "Recommends: $(field Recommends)"
[[ "$(field Suggests)" == *cups-client* ]] || fail "Suggests: $(field Suggests)"
maintainer="$(field Maintainer)"
[[ "$maintainer" =~ ^[^\<]+\ \<[^@\ ]+@[^@\ ]+\.[a-z]+\>$ ]] && [[ "$maintainer" != *example* ]] ||
  fail "Maintainer: $maintainer"
[[ "$(field Homepage)" == https://* ]] || fail "Homepage: $(field Homepage)"
[ -n "$(field Description)" ] || fail "no Description"
dpkg-deb -I "$deb" >/dev/null || fail "dpkg-deb -I cannot read the package"

# Lintian, the Debian package checker, pedantic: no error, warning or
# pedantic tag (but those the overrides file explains). Informational tags
# are not asked for: a sanitized build has no hardening flags, by design.
if command -v lintian >/dev/null; then
  if ! lintian --pedantic --fail-on error,warning,pedantic "$deb" >"$work/lintian" 2>&1; then
    fail "lintian:"$'\n'"$(grep -v 'root privileges' "$work/lintian")"
  fi
else
  echo "SKIPPED: lintian is not installed (Debian package lintian): the package is not linted"
  [ -z "${CI:-}" ] || fail "lintian is not installed"
fi

# Contents: everything under /usr, the three programs, three manual pages,
# the completion, copyright and changelog, the examples.
dpkg-deb -c "$deb" | awk '{print $1, $6}' >"$work/contents"
outside="$(awk '$2 !~ /^\.\/(usr\/.*)?$/ {print $2}' "$work/contents")"
[ -z "$outside" ] || fail "files outside /usr: $outside"
for prog in peltrane corbisal tasselin; do
  grep -qx -- "-rwxr-xr-x ./usr/bin/$prog" "$work/contents" || fail "no executable /usr/bin/$prog"
  grep -qx -- "-rw-r--r-- ./usr/share/man/man1/$prog.1.gz" "$work/contents" || fail "no manual page $prog.1.gz"
done
# The completion once, under peltrane's name, and links for the other two.
completions=./usr/share/bash-completion/completions
grep -qx -- "-rw-r--r-- $completions/peltrane" "$work/contents" || fail "no completion file for peltrane"
listing="$(dpkg-deb -c "$deb")"
for prog in corbisal tasselin; do
  grep -q -- "^lrwxrwxrwx .* $completions/$prog -> peltrane\$" <<<"$listing" ||
    fail "the completion of $prog is no link to peltrane's"
done
docs=/usr/share/doc/peltrane-suite
for doc in copyright changelog.Debian.gz README.gz; do
  grep -qx -- "-rw-r--r-- .$docs/$doc" "$work/contents" || fail "no $docs/$doc"
done
! grep -q "README.md" "$work/contents" || fail "the developer's README.md is packaged"
grep -qx -- "-rwxr-xr-x .$docs/examples/pipeline.sh" "$work/contents" || fail "no executable examples/pipeline.sh"
packaged="$(sed -n "s|^[^ ]* \.$docs/examples/\([^/]\{1,\}\)\$|\1|p" "$work/contents" | sort)"
[ "$packaged" = "$(example_files | sort)" ] ||
  fail "packaged examples differ from the source's: $(diff <(echo "$packaged") <(example_files | sort) | grep '^[<>]' | xargs)"

# Reproducible: a second build of the package gives the same bytes, every
# member and file carrying the time of the newest changelog entry.
sleep 1
again="$(build_package "$build" "$work/deb-again")"
cmp -s "$deb" "$again" || fail "two builds of the package differ"
epoch="$(dpkg-parsechangelog -l "$SOURCE_DIR/packaging/changelog" -S Timestamp)"
stamp="$(date -u -d "@$epoch" '+%Y-%m-%d %H:%M')"
times="$(dpkg-deb --fsys-tarfile "$deb" | TZ=UTC tar -tv --full-time | awk '{print substr($4 " " $5, 1, 16)}' | sort -u)"
[ "$times" = "$stamp" ] || fail "files are not dated $stamp, the changelog's time: $(xargs <<<"$times")"
members="$(TZ=UTC ar tv "$deb" | awk '{print $4, $5, $6, $7}' | sort -u)"
[ "$members" = "$(LC_ALL=C date -u -d "@$epoch" '+%b %e %H:%M %Y' | tr -s ' ')" ] ||
  fail "archive members are not dated as the changelog: $members"

# Unpacked into a scratch root, run from another directory.
root="$work/root"
dpkg-deb -x "$deb" "$root"
bin="$root/usr/bin"
for prog in peltrane corbisal tasselin; do
  if command -v readelf >/dev/null; then
    runpath="$(readelf -d "$bin/$prog" | grep -E 'R(UN)?PATH' || true)"
    [ -z "$runpath" ] || fail "$prog carries a library path: $runpath"
  fi
done
mkdir "$work/run"
cd "$work/run"
unset DISPLAY WAYLAND_DISPLAY
for prog in peltrane corbisal tasselin; do
  [ "$("$bin/$prog" --version </dev/null | head -1)" = "$prog $version" ] || fail "$prog --version"
done
[ "$("$bin/corbisal" '2pow3.6+exp(lfact(5))/2.8+cos(3.3-2*ln4)' </dev/null)" = "= 55.846988" ] ||
  fail "the installed corbisal calculates wrongly"

# An example script through the installed peltrane, watched for any file it
# opens in the source or the build tree (the fonts are compiled in).
cp "$root$docs/examples/GRAPH.ME" "$root$docs/examples/bar3d.keys" .
watch=()
if command -v strace >/dev/null && strace -f -qq -o /dev/null true 2>/dev/null; then
  # The leak checker of a sanitized build cannot run under ptrace.
  watch=(env "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
         strace -f -qq -e trace=%file -o "$work/opened")
fi
if ! timeout 60 "${watch[@]}" "$bin/peltrane" GRAPH.ME bar3d.keys </dev/null >out 2>&1; then
  cat out
  fail "installed peltrane on an example script"
fi
[ -s bar3d.msp ] && [ -s bar3d.png ] || fail "installed peltrane saved no chart"
python3 "$here/chart_files.py" chart bar3d || fail "installed peltrane saved a bad chart"
if [ ${#watch[@]} -gt 0 ]; then
  source_real="$(cd "$SOURCE_DIR" && pwd -P)" build_real="$(cd "$build" && pwd -P)"
  if grep -F -e "\"$source_real/" -e "\"$build_real/" "$work/opened" >"$work/tree"; then
    fail "installed peltrane opened files of the source or build tree: $(head -3 "$work/tree")"
  fi
fi
timeout 60 "$bin/tasselin" bar3d.msp bar3d.prn /H </dev/null || fail "installed tasselin"
python3 "$here/chart_files.py" print bar3d.msp bar3d.prn turned24 || fail "installed tasselin output"

# The packaged pipeline, finding the unpacked programs on PATH.
if ! env -u PELTRANE -u CORBISAL -u TASSELIN PATH="$bin:$PATH" \
    timeout 120 "$root$docs/examples/pipeline.sh" "$work/pipeline" </dev/null >out 2>&1; then
  cat out
  fail "packaged pipeline.sh"
fi
[ -s "$work/pipeline/chart.prn" ] || fail "packaged pipeline.sh made no printer file"

# The user's README, typed as it stands with the unpacked programs on PATH
# and the unpacked examples for the installed ones: every command but the
# two that need a user and a printer.
gzip -dc "$root$docs/README.gz" | cmp -s - "$SOURCE_DIR/packaging/README" ||
  fail "README.gz is not packaging/README compressed"
mkdir "$work/home"
(
  export HOME="$work/home" PATH="$bin:$PATH"
  cd "$HOME"
  while IFS= read -r command; do
    case "$command" in
      "peltrane GRAPH.ME" | "tasselin chart.msp") continue ;;
      "cd "*) eval "$command" || fail "README: $command"; continue ;;
    esac
    eval "timeout 120 ${command//$docs/$root$docs}" </dev/null >"$work/typed" 2>&1 ||
      fail "README: $command: $(cat "$work/typed")"
  done < <(sed -n 's/^    \([^ ]\)/\1/p' "$SOURCE_DIR/packaging/README")
  for made in chart.png chart.msp bar3d.msp bar3d.png chart.prn chart-turned.prn charts/xy.png pipeline/chart.prn; do
    [ -s "$made" ] || fail "README: the commands made no $made"
  done
  finish
) || failures=$((failures + 1))

finish
echo "package $(basename "$deb") checked"
