#!/usr/bin/env bash
# Installs the Debian packages a task needs, when missing:
#   setup.sh            building the three programs (what scripts/run.sh needs)
#   setup.sh --test     and running the tests (scripts/test.sh)
#   setup.sh --bench    and the benchmarks (scripts/bench.sh)
#   setup.sh --fuzz     and the fuzzers (scripts/fuzz.sh)
# Several groups may be named at once.
set -euo pipefail

# The compiler and the libraries the programs build against; dpkg-dev gives
# Debian's hardening flags (dpkg-buildflags) for optimised builds.
packages=(
  g++ cmake ninja-build pkg-config dpkg-dev
  libsdl2-dev libvterm-dev libpng-dev zlib1g-dev
)
# Locales the tests need (a decimal comma), generated once installed.
locales=()
for group in "$@"; do
  case "$group" in
    --test) packages+=(libgtest-dev libgmock-dev xvfb xauth tmux python3 strace
                       xterm imagemagick libsixel-bin xdotool kitty libgl1-mesa-dri
                       fonts-dejavu-core sakura mandoc man-db time netpbm lintian locales acl)
            locales+=(de_DE.UTF-8) ;;
    --bench) packages+=(libbenchmark-dev netpbm gnuplot-nox bc qalc hyperfine python3-scipy) ;;
    --fuzz) packages+=(clang libclang-rt-dev) ;;
    *) echo "setup.sh: unknown group $group (--test, --bench or --fuzz)" >&2; exit 1 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# A locale is generated the Debian way: named in /etc/locale.gen, which
# locale-gen reads whenever it runs again.
generate=0
for name in "${locales[@]}"; do
  # locale -a writes de_DE.utf8 for de_DE.UTF-8.
  locale -a 2>/dev/null | grep -qix "${name%.*}.utf8" && continue
  grep -qx "$name UTF-8" /etc/locale.gen ||
    $sudo sed -i "s/^# *\($name UTF-8\)\$/\1/" /etc/locale.gen
  grep -qx "$name UTF-8" /etc/locale.gen || echo "$name UTF-8" | $sudo tee -a /etc/locale.gen >/dev/null
  generate=1
done
if [ "$generate" -eq 1 ]; then
  echo "Generating locales: ${locales[*]}"
  $sudo locale-gen >/dev/null
fi
