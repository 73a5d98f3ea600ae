#!/usr/bin/env bash
# Builds the project against SFML 3 with -Werror and runs the whole suite there. An SFML 3
# installed on the machine is looked for, in order, under SFML3_PREFIX, under each folder
# of CMAKE_PREFIX_PATH, and in the system's own folders (a distribution's SFML 3). With
# none, the build and the tests run in a Debian testing chroot that has SFML 3
# (scripts/sfml3-chroot.sh), the worktree mounted in it: BUILD_DIR must lie inside it.
#
#   scripts/test-sfml3.sh [BUILD_DIR]     build and test (status 3: it cannot run here)
#   scripts/test-sfml3.sh --find          print the installed SFML 3 package folder; status 3 if none
#   scripts/test-sfml3.sh --can-run       status 3 and one line saying why when it cannot run here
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

# The build folder as a path inside the worktree, which is /src in the chroot.
path_in_worktree() {
  local dir
  mkdir -p "$1"
  dir="$(cd "$1" && pwd)"
  case "$dir/" in
    "$root"/*) echo "${dir#"$root"/}" ;;
    *)
      echo "test-sfml3: the build folder $1 must lie inside $root to be built in the chroot" >&2
      return 1
      ;;
  esac
}

test_in_chroot() {
  local build
  build="$(path_in_worktree "$1")" || exit 1
  echo "test-sfml3: no SFML 3 installed; building in a Debian testing chroot"
  exec "$here/sfml3-chroot.sh" run "$root" /usr/bin/env JOBS="$jobs" /bin/bash /src/scripts/test-sfml3.sh "/src/$build"
}

# Every program of the build that links SFML links SFML 3 (CMake would otherwise fall
# back to 2.5 without a word), the game among them.
check_links_sfml3() {
  local build="$1" program needed status=0
  while IFS= read -r program; do
    needed="$(readelf -d "$program" 2>/dev/null | grep -o 'libsfml-[a-z]*\.so\.[0-9.]*' || true)"
    if [ -n "$needed" ] && echo "$needed" | grep -qv '\.so\.3'; then
      echo "test-sfml3: $program links" $needed >&2
      status=1
    fi
  done < <(find "$build" -path '*/CMakeFiles' -prune -o -type f -perm -u+x -print)
  if ! readelf -d "$build/run/kavrin" | grep -q 'libsfml-graphics\.so\.3'; then
    echo "test-sfml3: $build/run/kavrin is not linked to SFML 3" >&2
    status=1
  fi
  return $status
}

# A build folder configured from another source path (the host's, the chroot's) is
# configured afresh; its objects are rebuilt anyway.
forget_other_configuration() {
  local cache="$1/CMakeCache.txt"
  if [ -f "$cache" ] && ! grep -qx "CMAKE_HOME_DIRECTORY:INTERNAL=$root" "$cache"; then
    echo "test-sfml3: $1 was configured from another source folder; configuring it afresh"
    rm -rf "$cache" "$1/CMakeFiles"
  fi
}

case "${1:-}" in
  --find)
    find_sfml3
    exit
    ;;
  --can-run)
    find_sfml3 >/dev/null && exit 0
    exec "$here/sfml3-chroot.sh" --can-run
    ;;
esac
build="${1:-build-sfml3}"

if ! sfml_dir="$(find_sfml3)"; then
  test_in_chroot "$build"
fi
# <prefix>/lib/cmake/SFML, or <prefix>/lib/<multiarch>/cmake/SFML as Debian lays it out.
prefix="${sfml_dir%/lib*/cmake/SFML}"
libdir="$(cd "$sfml_dir/../.." && pwd)"
echo "test-sfml3: SFML 3 from $sfml_dir"

# SFML_DIR is given outright: a build directory first configured elsewhere keeps
# whatever SFML it found before, and CMake would quietly fall back to SFML 2.5.
# -Werror: the leg's compiler is often newer than the one the code was written with, and
# its new warnings are caught as they appear.
"$here/install-deps.sh"
forget_other_configuration "$build"
cmake -S "$root" -B "$build" -DCMAKE_PREFIX_PATH="$prefix" -DSFML_DIR="$sfml_dir" -DCMAKE_CXX_FLAGS=-Werror
cmake --build "$build" -j "$jobs"
check_links_sfml3 "$build"
export LD_LIBRARY_PATH="$libdir${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
exec "$here/run-tests.sh" "$build"
