# Shared by the package tests (sourced): the build tree of the binaries under
# test, and the Debian package built from it with CPack.

# build_tree BINARY: the nearest directory above BINARY that holds the
# CPackConfig.cmake of its build.
build_tree() {
  local dir
  dir="$(cd "$(dirname "$1")" && pwd)"
  while [ "$dir" != / ] && [ ! -f "$dir/CPackConfig.cmake" ]; do
    dir="$(dirname "$dir")"
  done
  [ -f "$dir/CPackConfig.cmake" ] || { echo "no CPackConfig.cmake above $1" >&2; return 1; }
  echo "$dir"
}

# build_package BUILD OUTDIR: builds the .deb into OUTDIR and prints its path.
# Runs under a lock, since every package test installs from the same tree.
build_package() {
  local build="$1" out="$2"
  mkdir -p "$out"
  if ! flock "$build/CPackConfig.cmake" cpack -G DEB -B "$out" --config "$build/CPackConfig.cmake" \
      >"$out/cpack.log" 2>&1; then
    cat "$out/cpack.log" >&2
    echo "cpack failed" >&2
    return 1
  fi
  local debs=("$out"/*.deb)
  [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "cpack made no single .deb" >&2; return 1; }
  echo "${debs[0]}"
}

# The version the build declares.
suite_version() {
  sed -n 's/^project(suite VERSION \([0-9.]*\).*/\1/p' "$SOURCE_DIR/CMakeLists.txt"
}

# The Debian revision the package adds to the version.
debian_revision() {
  sed -n 's/^set(CPACK_DEBIAN_PACKAGE_RELEASE \([0-9]*\)).*/\1/p' "$SOURCE_DIR/cmake/package.cmake"
}

# The examples the package ships: the data files and scripts of examples/ as
# the source holds them (tracked by git when it is a git tree), without the
# README's picture or anything a run left behind.
example_files() {
  local files
  if files="$(git -C "$SOURCE_DIR" ls-files examples 2>/dev/null)" && [ -n "$files" ]; then
    sed 's|^examples/||' <<<"$files"
  else
    (cd "$SOURCE_DIR/examples" && ls -A)
  fi | grep -E '\.(ME|me|dat|keys|sh)$'
}
