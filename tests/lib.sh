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

# finish: ends the test with status 1, and the count, when anything failed.
finish() {
  [ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
}
