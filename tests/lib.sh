# Shared by the end-to-end tests (sourced first): failures counted and
# reported, one condition checked, a test that lacks a tool skipped (exit 77,
# which ctest counts as skipped), and the closing status.
failures=0

# fail MESSAGE...: reports one failure; the test goes on.
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# check NAME CONDITION: evaluates the shell CONDITION and reports "ok: NAME"
# or a failure of NAME.
check() {
  if eval "$2"; then echo "ok: $1"; else fail "$1"; fi
}

# skip REASON...: ends the test as skipped.
skip() {
  echo "SKIPPED: $*"
  exit 77
}

# need_tools TOOL...: skips the test unless every TOOL is on the PATH.
need_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
  done
}

# mapped COMMAND...: the libraries the dynamic loader brings in for a run.
mapped() {
  LD_DEBUG=libs "$@" 2>&1 >/dev/null </dev/null | sed -n 's/.*calling init: //p' | xargs -rn1 basename | sort -u
}

# have_compiler: true when there is a C compiler to build stub libraries with.
have_compiler() { command -v cc >/dev/null || command -v c++ >/dev/null || command -v clang >/dev/null; }

# stub_library SONAME: builds stub/SONAME in the current folder, a library of
# that name without any of its functions; first on the library path, it
# stands for the library being missing. A failure to build it is reported.
stub_library() {
  local compiler
  compiler="$(command -v cc || command -v c++ || command -v clang)"
  mkdir -p stub
  echo 'int nothing_here;' >stub/stub.c
  "$compiler" -x c -shared -fPIC -o "stub/$1" stub/stub.c || fail "building the stub library $1"
}

# finish: ends the test with status 1, and the count, when anything failed.
finish() {
  [ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
}
