#!/usr/bin/env bash
# Cross-builds SFML and everything it needs as static Windows libraries, from Debian's
# source tarballs, into a cache outside the work tree:
#
#   scripts/windows/build-deps.sh                 builds what is missing, prints the prefix
#   scripts/windows/build-deps.sh --print-prefix  prints the prefix only, builds nothing
#
# The prefix is $KV_WINDOWS_CACHE/deps-<key>/prefix (KV_WINDOWS_CACHE defaults to
# ~/.cache/kavrin/windows). The key hashes the tarballs' checksums, this script and
# the toolchain file's commands (not its comments), so that changing any of them
# builds a new prefix beside the old one instead of patching it. The prefix is
# trusted only once deps-<key>/installed exists; until then each library that
# finished has a stamp, and a run that was stopped half-way goes on from the first
# library without one. Build logs stay in deps-<key>/logs.
#
# Tarballs are read from KV_THIRD_PARTY (default: ../shared/third_party/debian next
# to the work tree); JOBS (default 2) is the build parallelism.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
self="$here/$(basename "${BASH_SOURCE[0]}")"
toolchain="$root/cmake/toolchains/mingw-w64-x86_64.cmake"
tarballs="${KV_THIRD_PARTY:-$root/../shared/third_party/debian}"
cache="${KV_WINDOWS_CACHE:-$HOME/.cache/kavrin/windows}"
jobs="${JOBS:-2}"

# In build order (Ogg before Vorbis, everything before SFML):
#   name, tarball, its sha256, the top directory inside it.
declare -A tarball sha dir
order=()
add() { tarball[$1]="$2"; sha[$1]="$3"; dir[$1]="$4"; order+=("$1"); }
add freetype freetype_2.12.1+dfsg.orig.tar.xz \
  7dedb6b9adf331559daea614a83b8de42a753e685ec8e1c4bdb4529eb880b0d1 freetype-2.12.1
add ogg libogg_1.3.5.orig.tar.xz \
  c4d91be36fc8e54deae7575241e03f4211eb102afb3fc0775fbbc1b740016705 libogg-1.3.5
add vorbis libvorbis_1.3.7.orig.tar.gz \
  0e982409a9c3fc82ee06e08205b1355e5c6aa4c36bca58146ef399621b0ce5ab libvorbis-1.3.7
add flac flac_1.4.2+ds.orig.tar.xz \
  47274ac8fcb1f0e6caa91d29f943925d7a40c0a3f6357c3275773bdb1ee46638 flac-1.4.2
add openal openal-soft_1.24.2.orig.tar.gz \
  7efd383d70508587fbc146e4c508771a2235a5fc8ae05bf6fe721c20a348bd7c openal-soft-1.24.2
add sfml libsfml_2.6.2+dfsg.orig.tar.xz \
  291e4629d0bcb18dfdf5ba5abf9240afdb31c15496d5078e2c7f540311855b68 SFML-2.6.2

key="$(
  for name in "${order[@]}"; do printf '%s\n' "${sha[$name]}"; done
  cat "$self"
  grep -v -E '^[[:space:]]*(#|$)' "$toolchain"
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

for tool in x86_64-w64-mingw32-g++-posix cmake make xz; do
  command -v "$tool" >/dev/null || {
    echo "build-deps.sh: $tool is missing (scripts/install-deps.sh windows)" >&2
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

# Everything is built the way a consumer of the prefix will build: the same toolchain
# file, so the same compiler, static runtime and search roots.
cmake_common=(
  -DCMAKE_TOOLCHAIN_FILE="$toolchain"
  -DKV_WINDOWS_PREFIX="$prefix"
  -DCMAKE_INSTALL_PREFIX="$prefix"
  -DCMAKE_PREFIX_PATH="$prefix"
  -DCMAKE_BUILD_TYPE=Release
  -DBUILD_SHARED_LIBS=OFF
  -DBUILD_TESTING=OFF
)

options_freetype=(
  # The formats that need zlib read it from FreeType's own copy; the rest is optional
  # and would only drag more libraries into every link.
  -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
)
options_ogg=(-DINSTALL_DOCS=OFF)
options_vorbis=()
options_flac=(
  -DBUILD_CXXLIBS=OFF -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOCS=OFF
  -DINSTALL_MANPAGES=OFF -DWITH_OGG=OFF
  # Both need libssp on mingw, which would then be one more library for every consumer.
  -DWITH_STACK_PROTECTOR=OFF -DWITH_FORTIFY_SOURCE=OFF
)
options_openal=(
  -DLIBTYPE=STATIC
  -DALSOFT_UTILS=OFF -DALSOFT_NO_CONFIG_UTIL=ON -DALSOFT_EXAMPLES=OFF -DALSOFT_TESTS=OFF
  -DALSOFT_INSTALL_CONFIG=OFF -DALSOFT_INSTALL_HRTF_DATA=OFF
  -DALSOFT_INSTALL_AMBDEC_PRESETS=OFF -DALSOFT_INSTALL_EXAMPLES=OFF
  -DALSOFT_INSTALL_UTILS=OFF -DALSOFT_UPDATE_BUILD_VERSION=OFF
)
options_sfml=(
  # The +dfsg tarball has no extlibs/: the libraries above are found in the prefix.
  -DSFML_USE_SYSTEM_DEPS=ON
  -DSFML_USE_STATIC_STD_LIBS=ON
  -DSFML_BUILD_EXAMPLES=OFF -DSFML_BUILD_DOC=OFF -DSFML_BUILD_TEST_SUITE=OFF
  -DSFML_INSTALL_PKGCONFIG_FILES=OFF
  # SFML's own FindOpenAL knows nothing of a static OpenAL Soft: without this al.h
  # declares every function dllimport and the link looks for an openal32.dll.
  "-DCMAKE_CXX_FLAGS=-DAL_LIBTYPE_STATIC -isystem $base/build/headers/vulkan -isystem $base/build/headers/stb -isystem $base/build/headers"
)

# OpenAL Soft 1.24 keeps its private copy of fmt out of its exported link interface
# with $<BUILD_LOCAL_INTERFACE>, which needs CMake 3.26; Debian 12 has 3.25. The
# older $<BUILD_INTERFACE> does the same for the installed package, but not for the
# export of the build tree, which nothing here uses and which is dropped.
prepare_openal() {
  local lists="$1/CMakeLists.txt"
  sed -i -e 's/\$<BUILD_LOCAL_INTERFACE:alsoft::fmt>/$<BUILD_INTERFACE:alsoft::fmt>/' \
    -e '/^    export(TARGETS OpenAL$/,/FILE OpenALTargets.cmake)$/d' "$lists"
  grep -q 'BUILD_INTERFACE:alsoft::fmt' "$lists" && ! grep -q 'export(TARGETS OpenAL' "$lists"
}

# The +dfsg tarball has no extlibs/headers/vulkan nor stb_image: both are plain C
# headers, taken from the build machine's libvulkan-dev and libstb-dev. SFML includes
# <vulkan.h> and <stb_image.h> as if their directories were on the include path, and
# vulkan_core.h includes vk_video/ beside vulkan/. A directory of links to just those
# keeps the rest of the build machine's /usr/include out of a Windows compile.
#
# SFML 2.6's static package cannot be used as installed: sfml-audio links to the
# target OpenAL::OpenAL, which nothing in the package defines, while the package's
# look-up of its dependencies adds the OpenAL library to a target OpenAL, which no
# longer exists. OpenAL Soft's own package, installed beside it, defines
# OpenAL::OpenAL with the Windows libraries it needs (avrt, winmm) in link order, so
# the look-up loads that instead. The same look-up names OpenGL32, which mingw-w64
# has as libopengl32.a: one file on Windows, none on Linux.
prepare_sfml() {
  local dir="$base/build/headers" header
  for header in vulkan/vulkan.h vk_video/vulkan_video_codecs_common.h stb/stb_image.h \
    stb/stb_image_write.h; do
    [ -f "/usr/include/$header" ] || {
      echo "build-deps.sh: /usr/include/$header is missing (scripts/install-deps.sh windows)" >&2
      return 1
    }
  done
  mkdir -p "$dir"
  ln -sfn /usr/include/vulkan "$dir/vulkan"
  ln -sfn /usr/include/vk_video "$dir/vk_video"
  ln -sfn /usr/include/stb "$dir/stb"

  local deps="$1/cmake/SFMLConfigDependencies.cmake.in" openal="$base/build/openal.cmake"
  grep -q '^ *sfml_bind_dependency(TARGET OpenAL FRIENDLY_NAME "OpenAL" ' "$deps" || return 1
  cat >"$openal" <<'CMAKE'
        if(NOT TARGET OpenAL::OpenAL)
            find_package(OpenAL CONFIG QUIET PATHS "${CMAKE_CURRENT_LIST_DIR}/../OpenAL" NO_DEFAULT_PATH)
        endif()
        if(NOT TARGET OpenAL::OpenAL)
            set(FIND_SFML_DEPENDENCIES_NOTFOUND "${FIND_SFML_DEPENDENCIES_NOTFOUND} OpenAL")
        endif()
CMAKE
  grep -q 'INTERFACE_LINK_LIBRARIES "OpenGL32")' "$deps" || return 1
  sed -i -e "/^ *sfml_bind_dependency(TARGET OpenAL FRIENDLY_NAME \"OpenAL\" /{r $openal" -e 'd}' \
    -e 's/INTERFACE_LINK_LIBRARIES "OpenGL32")/INTERFACE_LINK_LIBRARIES "opengl32")/' "$deps"
  grep -q 'find_package(OpenAL CONFIG' "$deps" && grep -q '"opengl32")' "$deps"
}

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
  if declare -F "prepare_$name" >/dev/null && ! "prepare_$name" "$src"; then
    echo "build-deps.sh: preparing the $name sources failed" >&2
    exit 1
  fi
  if ! {
    cmake -S "$src" -B "$bld" "${cmake_common[@]}" "${options[@]}" &&
      cmake --build "$bld" -j "$jobs" &&
      cmake --install "$bld"
  } >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "build-deps.sh: building $name failed; the whole log is $log" >&2
    exit 1
  fi
  # Each project's licence goes with its binaries.
  mkdir -p "$prefix/share/licenses/$name"
  (cd "$src" && find . -maxdepth 2 -type f \( -iname 'COPYING*' -o -iname 'LICENSE*' \
    -o -name 'BSD-3Clause' -o -name 'FTL.TXT' -o -name 'GPLv2.TXT' \) \
    -exec cp --parents {} "$prefix/share/licenses/$name/" \;)
  rm -rf "$src" "$bld"
  touch "$base/stamps/$name"
  echo "build-deps.sh: $name took $((SECONDS - t0)) s" >&2
}

for name in "${order[@]}"; do
  build "$name"
done

rm -rf "$base/src" "$base/build"
touch "$base/installed"
echo "build-deps.sh: the Windows dependencies took $((SECONDS - started)) s" >&2
echo "$prefix"
