#!/usr/bin/env bash
# Builds the project against an SFML 3 already installed on the machine and runs the
# whole suite there. SFML 3 is looked for, in order, under SFML3_PREFIX, under each
# folder of CMAKE_PREFIX_PATH, and in the system's own folders (a distribution's SFML 3).
#
#   scripts/test-sfml3.sh [BUILD_DIR]     build and test
#   scripts/test-sfml3.sh --find          print the SFML 3 package folder; status 3 if none
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"
jobs="${JOBS:-$(nproc 2>/dev/null || echo 2)}"

# The folder holding SFMLConfig.cmake of an SFML whose major version is 3.
find_sfml3() {
  local prefixes=()
  [ -n "${SFML3_PREFIX:-}" ] && prefixes+=("$SFML3_PREFIX")
  if [ -n "${CMAKE_PREFIX_PATH:-}" ]; then
    local IFS=':;'
    read -r -a listed <<< "$CMAKE_PREFIX_PATH"
    prefixes+=("${listed[@]}")
  fi
  prefixes+=(/usr/local /usr)
  local prefix dir
  for prefix in "${prefixes[@]}"; do
    for dir in "$prefix"/lib/cmake/SFML "$prefix"/lib64/cmake/SFML "$prefix"/lib/*/cmake/SFML; do
      if [ -f "$dir/SFMLConfigVersion.cmake" ] &&
        grep -Eq 'PACKAGE_VERSION "3\.' "$dir/SFMLConfigVersion.cmake"; then
        echo "$dir"
        return 0
      fi
    done
  done
  return 3
}

if [ "${1:-}" = "--find" ]; then
  find_sfml3
  exit
fi
build="${1:-build-sfml3}"

if ! sfml_dir="$(find_sfml3)"; then
  echo "test-sfml3: no SFML 3 installed (set SFML3_PREFIX or CMAKE_PREFIX_PATH to its prefix)" >&2
  exit 3
fi
# <prefix>/lib/cmake/SFML, or <prefix>/lib/<multiarch>/cmake/SFML as Debian lays it out.
prefix="${sfml_dir%/lib*/cmake/SFML}"
libdir="$(cd "$sfml_dir/../.." && pwd)"
echo "test-sfml3: SFML 3 from $sfml_dir"

# SFML_DIR is given outright: a build directory first configured elsewhere keeps
# whatever SFML it found before, and CMake would quietly fall back to SFML 2.5.
"$here/install-deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_PREFIX_PATH="$prefix" -DSFML_DIR="$sfml_dir"
cmake --build "$build" -j "$jobs"
if ! ldd "$build/run/kavrin" | grep -q 'libsfml-graphics\.so\.3'; then
  echo "test-sfml3: $build/run/kavrin is not linked to SFML 3" >&2
  exit 1
fi
export LD_LIBRARY_PATH="$libdir${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
exec "$here/run-tests.sh" "$build"
