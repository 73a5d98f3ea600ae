#!/usr/bin/env bash
# Runs every test of a build through CTest, under a display and a silent audio device.
set -euo pipefail
build="${1:-build}"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/ctest-log.sh"
export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
cd "$build"
jobs="$(nproc 2>/dev/null || echo 2)"

# The tests whose output in the last run holds the line a crash of LeakSanitizer
# itself ends with (never a leak report, which reads "detected memory leaks").
tests_where_leak_checker_crashed() {
  ctest_log_matches 'LeakSanitizer has encountered a fatal error' | cut -f1 | sort -u
}

failed_tests() { cut -d: -f2- Testing/Temporary/LastTestsFailed.log | sort -u; }

status=0
"$here/with-display.sh" ctest --output-on-failure -j "$jobs" || status=$?
[ "$status" -ne 0 ] || exit 0

# At exit, LeakSanitizer stops every thread from a tracer thread of its own to
# look for leaks; now and then (seen after tests with a window open) that tracer
# dies of a segmentation fault once the test has passed. That is the tool
# failing, not a finding: when it is the only reason any test failed, those
# tests run once more, and must pass then.
crashed="$(tests_where_leak_checker_crashed)"
if [ -z "$crashed" ] || [ "$(failed_tests)" != "$crashed" ]; then
  exit "$status"
fi
echo "run-tests: LeakSanitizer crashed itself (not a leak) in: $(echo $crashed); running them again"
exec "$here/with-display.sh" ctest --output-on-failure --rerun-failed
