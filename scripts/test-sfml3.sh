#!/usr/bin/env bash
# Builds the project against SFML 3 and runs the whole suite there. SFML 3 is built
# from its release source archive into a cache outside the work tree, once for each
# archive: the cache directory is named after the archive's checksum.
#
#   scripts/test-sfml3.sh ARCHIVE [BUILD_DIR]
#
# The cache: ${XDG_CACHE_HOME:-$HOME/.cache}/kavrin/sfml-VERSION-SUM12/ holding the
# unpacked SFML-VERSION/, its build/ and the installed prefix/. The file `installed`
# is written only after a whole install, so a cache left half-built is built again.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"
archive="${1:?usage: test-sfml3.sh ARCHIVE [BUILD_DIR]}"
build="${2:-build-sfml3}"
jobs="${JOBS:-$(nproc 2>/dev/null || echo 2)}"

if [ ! -f "$archive" ]; then
  echo "test-sfml3: no SFML 3 source archive at $archive (set SFML3_ARCHIVE to its path)" >&2
  exit 1
fi

sum="$(sha256sum "$archive" | cut -c1-12)"
source_name="$(tar -tzf "$archive" | awk -F/ 'NR == 1 { print $1 }')"
version="${source_name#SFML-}"
if [ "$source_name" = "$version" ] || [ "${version%%.*}" != 3 ]; then
  echo "test-sfml3: $archive does not hold an SFML 3 source tree (found '$source_name')" >&2
  exit 1
fi
cache="${XDG_CACHE_HOME:-$HOME/.cache}/kavrin/sfml-$version-$sum"
prefix="$cache/prefix"

unpack_source() {
  [ -d "$cache/$source_name" ] && return 0
  local unpacked
  unpacked="$(mktemp -d "$cache/unpack.XXXXXX")"
  tar -xzf "$archive" -C "$unpacked"
  mv "$unpacked/$source_name" "$cache/$source_name"
  rm -rf "$unpacked"
}

# An unfinished build directory is built on where it stopped; the prefix is always
# installed afresh, since a half-done install cannot be told from a whole one.
build_sfml() {
  if [ -f "$cache/installed" ]; then
    echo "test-sfml3: SFML $version from $cache"
    return 0
  fi
  echo "test-sfml3: building SFML $version into $cache"
  "$here/install-deps.sh" sfml3
  mkdir -p "$cache"
  unpack_source
  cmake -S "$cache/$source_name" -B "$cache/build" -DSFML_USE_SYSTEM_DEPS=ON -DSFML_BUILD_NETWORK=OFF \
    -DBUILD_SHARED_LIBS=ON -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix"
  cmake --build "$cache/build" -j "$jobs"
  rm -rf "$prefix"
  cmake --install "$cache/build"
  touch "$cache/installed"
}

# SFML_DIR is given outright: a build directory first configured elsewhere keeps
# whatever SFML it found before, and CMake would quietly fall back to SFML 2.5.
build_project() {
  "$here/install-deps.sh"
  cmake -S "$root" -B "$build" -DCMAKE_PREFIX_PATH="$prefix" -DSFML_DIR="$prefix/lib/cmake/SFML"
  cmake --build "$build" -j "$jobs"
  local libraries
  libraries="$(ldd "$build/run/kavrin")"
  if [[ "$libraries" != *"$prefix/lib/libsfml-graphics"* ]]; then
    echo "test-sfml3: $build/run/kavrin is not linked to the SFML in $prefix" >&2
    exit 1
  fi
}

build_sfml
build_project
export LD_LIBRARY_PATH="$prefix/lib${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
exec "$here/run-tests.sh" "$build"
