#!/usr/bin/env bash
# Builds the libraries the page decodes OGG Vorbis with (libogg, libvorbis and its
# vorbisfile) as static WebAssembly libraries, from Debian's source tarballs, with
# Debian's emscripten, into a cache outside the work tree:
#
#   scripts/web/build-deps.sh                 builds what is missing, prints the prefix
#   scripts/web/build-deps.sh --print-prefix  prints the prefix only, builds nothing
#
# The prefix is $KV_WEB_CACHE/deps-<key>/prefix (KV_WEB_CACHE defaults to
# ~/.cache/kavrin/web). The key hashes the tarballs' checksums, this script and the
# emscripten version, so that changing any of them builds a new prefix beside the old
# one instead of patching it. The prefix is trusted only once deps-<key>/installed
# exists; until then each library that finished has a stamp, and a run stopped half-way
# goes on from the first library without one. Build logs stay in deps-<key>/logs.
#
# Tarballs are read from KV_THIRD_PARTY (default: ../shared/third_party/debian next to
# the work tree); JOBS (default 2) is the build parallelism.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
self="$here/$(basename "${BASH_SOURCE[0]}")"
tarballs="${KV_THIRD_PARTY:-$root/../shared/third_party/debian}"
cache="${KV_WEB_CACHE:-$HOME/.cache/kavrin/web}"
jobs="${JOBS:-2}"
# Emscripten runs its JavaScript tools with whatever node is first on the PATH; the
# acorn modules they need are Debian's.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"

# In build order (Ogg before Vorbis): name, tarball, its sha256, the top directory
# inside it.
declare -A tarball sha dir
order=()
add() { tarball[$1]="$2"; sha[$1]="$3"; dir[$1]="$4"; order+=("$1"); }
add ogg libogg_1.3.5.orig.tar.xz \
  c4d91be36fc8e54deae7575241e03f4211eb102afb3fc0775fbbc1b740016705 libogg-1.3.5
add vorbis libvorbis_1.3.7.orig.tar.gz \
  0e982409a9c3fc82ee06e08205b1355e5c6aa4c36bca58146ef399621b0ce5ab libvorbis-1.3.7

emscripten_version="$(emcc --version 2>/dev/null | head -n 1 || true)"
key="$(
  for name in "${order[@]}"; do printf '%s\n' "${sha[$name]}"; done
  cat "$self"
  printf '%s\n' "$emscripten_version"
)"
key="$(printf '%s' "$key" | sha256sum | cut -c1-12)"
base="$cache/deps-$key"
prefix="$base/prefix"

if [ "${1:-}" = "--print-prefix" ]; then
  echo "$prefix"
  exit 0
elif [ $# -gt 0 ]; then
  echo "usage: $0 [--print-prefix]" >&2
  exit 2
fi

if [ -f "$base/installed" ]; then
  echo "$prefix"
  exit 0
fi

for tool in emcmake emcc cmake make xz; do
  command -v "$tool" >/dev/null || {
    echo "build-deps.sh: $tool is missing (scripts/install-deps.sh web)" >&2
    exit 1
  }
done

mkdir -p "$base"
# Two builds of the same prefix at once would write the same files: the second waits
# and then finds the work done.
exec 9>"$base.lock"
flock 9
if [ -f "$base/installed" ]; then
  echo "$prefix"
  exit 0
fi

mkdir -p "$base/stamps" "$base/logs"
started=$SECONDS

cmake_common=(
  -DCMAKE_INSTALL_PREFIX="$prefix"
  -DCMAKE_PREFIX_PATH="$prefix"
  # Emscripten's toolchain searches its sysroot only; the prefix is searched too.
  -DCMAKE_FIND_ROOT_PATH="$prefix"
  -DCMAKE_BUILD_TYPE=Release
  -DBUILD_SHARED_LIBS=OFF
  -DBUILD_TESTING=OFF
)
# CMake reads a type's size out of a compiled test program, which emscripten writes as
# JavaScript and WebAssembly where it is not found; libogg then finds no 16-bit type.
# WebAssembly's sizes are given instead (wasm32: int and long of 4 bytes).
options_ogg=(-DINSTALL_DOCS=OFF)
for size in INT16_SIZE=2 UINT16_SIZE=2 U_INT16_SIZE=2 INT32_SIZE=4 UINT32_SIZE=4 U_INT32_SIZE=4 \
  INT64_SIZE=8 SHORT_SIZE=2 INT_SIZE=4 LONG_SIZE=4 LONG_LONG_SIZE=8; do
  options_ogg+=("-DHAVE_${size%=*}=TRUE" "-D$size")
done
# The libogg just built, and not the build machine's that pkg-config would name.
options_vorbis=(-DOGG_INCLUDE_DIR="$prefix/include" -DOGG_LIBRARY="$prefix/lib/libogg.a")

build() {
  local name="$1" archive="$tarballs/${tarball[$1]}" log="$base/logs/$1.log"
  local src="$base/src/${dir[$1]}" bld="$base/build/$1"
  local -n options="options_$1"
  [ -f "$base/stamps/$name" ] && return 0

  [ -f "$archive" ] || { echo "build-deps.sh: $archive is missing" >&2; exit 1; }
  if [ "$(sha256sum "$archive" | cut -d' ' -f1)" != "${sha[$name]}" ]; then
    echo "build-deps.sh: $archive does not have the expected sha256 ${sha[$name]}" >&2
    exit 1
  fi

  echo "build-deps.sh: $name" >&2
  local t0=$SECONDS
  rm -rf "$src" "$bld"
  mkdir -p "$base/src" "$bld"
  tar -xf "$archive" -C "$base/src"
  if ! {
    emcmake cmake -S "$src" -B "$bld" "${cmake_common[@]}" "${options[@]}" &&
      cmake --build "$bld" -j "$jobs" &&
      cmake --install "$bld"
  } >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "build-deps.sh: building $name failed; the whole log is $log" >&2
    exit 1
  fi
  # Each project's licence goes with its binaries.
  mkdir -p "$prefix/share/licenses/$name"
  (cd "$src" && find . -maxdepth 1 -type f -iname 'COPYING*' -exec cp {} "$prefix/share/licenses/$name/" \;)
  rm -rf "$src" "$bld"
  touch "$base/stamps/$name"
  echo "build-deps.sh: $name took $((SECONDS - t0)) s" >&2
}

for name in "${order[@]}"; do
  build "$name"
done

rm -rf "$base/src" "$base/build"
touch "$base/installed"
echo "build-deps.sh: the browser's dependencies took $((SECONDS - started)) s" >&2
echo "$prefix"
