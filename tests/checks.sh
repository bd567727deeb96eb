# What the shell tests share: counting the checks that fail, and the
# closing line. Source it, call `fail WHAT` for each check that fails, and
# end with `finish SUMMARY`: SUMMARY is said where nothing failed, and the
# test fails where anything did.
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
finish() {
    [ "$failures" -eq 0 ] && echo "$*"
    exit $((failures > 0))
}
