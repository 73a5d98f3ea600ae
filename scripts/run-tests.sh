#!/usr/bin/env bash
# Runs every test of a build through CTest, under a display and a silent audio device.
set -euo pipefail
build="${1:-build}"
here="$(cd "$(dirname "$0")" && pwd)"
export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
# GCC 12's runtime cannot tell where glibc 2.36 put a dynamically loaded library's
# thread-local block (the GL driver's): when that block happens to start 16 bytes
# into a page, it takes the 16 bytes before it for a header of old glibc versions
# and the leak check at exit scans from an address such as 0xe80, and dies. Which
# address the block gets follows from the lengths of the paths the test is run
# with, so one clone fails every time and another never does. Without the
# interception the blocks are still scanned, reached from each thread's own
# thread-local area like any heap block.
export ASAN_OPTIONS="detect_leaks=1:intercept_tls_get_addr=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
cd "$build"
exec "$here/with-display.sh" ctest --output-on-failure -j "$(nproc 2>/dev/null || echo 2)"
