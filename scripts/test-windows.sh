#!/usr/bin/env bash
# Cross-builds the engine, the game, its zip and the tests for 64-bit Windows in
# build-windows/ (or $1), and runs the tests under Wine on the test display with a
# silent audio device. Tests that need X11 or POSIX are not built for Windows; CTest
# lists them as skipped, each with its reason.
#
#   scripts/test-windows.sh [--zip-only] [BUILD_DIR]
#
# --zip-only builds the players' zip (the game and its files) and nothing else.
# NATIVE_BUILD names the native build (default build/) whose recording of a whole
# game won is replayed under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
zip_only=false
if [ "${1:-}" = --zip-only ]; then
  zip_only=true
  shift
fi
build="${1:-build-windows}"
jobs="${JOBS:-2}"

scripts/install-deps.sh windows
prefix="$(scripts/windows/build-deps.sh)"
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-x86_64.cmake \
  -DSFML_DIR="$prefix/lib/cmake/SFML" -DCMAKE_BUILD_TYPE=Release \
  -DKV_NATIVE_BUILD_DIR="${NATIVE_BUILD:-$(pwd)/build}"
if "$zip_only"; then
  cmake --build "$build" -j "$jobs" --target windows-zip
  exit 0
fi
# The zip is part of the whole build: the tests play it.
cmake --build "$build" -j "$jobs"

scripts="$(pwd)/scripts"
. "$scripts/ctest-log.sh"
cd "$build"
status=0
ALSOFT_DRIVERS=null "$scripts/with-display.sh" "$scripts/windows/ctest-wine.sh" -j1 --timeout 300 --output-on-failure \
  2>&1 | tee windows-tests.log || status=$?

# Tests that ran but skipped themselves on Windows, each with the reason it gave.
skipped_inside="$(ctest_log_matches ': Skipped$' | sed 's/^/  /; s/\t/: /')"
echo "test-windows: $(ctest -N -LE skipped | grep -c 'Test *#') tests ran under Wine," \
  "$(printf '%s' "$skipped_inside" | grep -c . || true) of them skipping themselves there:"
[ -z "$skipped_inside" ] || printf '%s\n' "$skipped_inside"
echo "test-windows: $(ctest -N -L skipped | grep -c 'Test *#') were skipped as X11/Linux-only:"
ctest -N -L skipped | grep 'Test *#' | sed 's/^ */  /'
exit "$status"
