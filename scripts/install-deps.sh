#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those that are missing.
#
#   scripts/install-deps.sh          what building, playing and testing need
#   scripts/install-deps.sh docs     and what `make docs` needs
#   scripts/install-deps.sh fuzz     and what `make fuzz` needs
#   scripts/install-deps.sh format   and what the format check needs
#   scripts/install-deps.sh package  and what checking the Debian package needs (`make test`)
#   scripts/install-deps.sh libtcod  and libtcod, which the console is compared against (`make test`)
#   scripts/install-deps.sh tileset  and FreeType, which draws the examples' tileset from the font (`make test`)
#   scripts/install-deps.sh windows  and what the Windows cross-build and Wine runs need
#   scripts/install-deps.sh sfml3    and what making the SFML 3 chroot needs (`make test-sfml3`)
#   scripts/install-deps.sh web      and what the browser build and its tests need (`make web`, `make test-web`)
#   scripts/install-deps.sh --list [GROUP...]   print the packages, one a line; install nothing
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  libsfml-dev libx11-dev libxtst-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core
  xvfb xdotool x11-utils
  pulseaudio
)
fuzz_packages=(clang libclang-rt-14-dev)
# dpkg-shlibdeps, which CPack asks for the package's library dependencies, is in dpkg-dev.
package_packages=(dpkg-dev lintian)
# libtcod is only compared against (a test of the console's text layout, a bench), as a
# black box through its public API; nothing of it is built into the engine. A group of its
# own, so that the SFML 3 chroot, made from the package group, does not grow SDL's tree.
libtcod_packages=(libtcod-dev)
# The build draws a tileset of code page 437 from the font with FreeType, where it has it.
tileset_packages=(libfreetype-dev)
# The posix-threads flavour of mingw-w64, because std::thread and std::mutex (which
# SFML and OpenAL Soft use) need it. wine64 alone runs 64-bit programs, so no i386
# architecture is added. Wine loads the X, GL and PulseAudio libraries at run time
# rather than depending on them, and without recommends they are named here: Mesa's
# DRI drivers give Wine's OpenGL its software renderer under Xvfb. SFML's +dfsg source
# lacks the Vulkan and stb_image headers, which are plain C headers, the same for
# every platform. ImageMagick takes the Windows zip test's screenshot.
windows_packages=(
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-x86-64-dev xz-utils
  libvulkan-dev libstb-dev
  wine wine64
  libgl1 libgl1-mesa-dri libxcursor1 libxi6 libxrandr2 libxrender1 libxinerama1
  libxxf86vm1 libxcomposite1 libpulse0
  imagemagick
)

# The browser build: Debian's emscripten (its libc, libc++, GLFW, WebGL and OpenAL come
# prebuilt, nothing is downloaded), SFML's headers and stb_truetype for the font, node
# with the acorn modules emscripten runs, and the headless Chromium the tests drive over
# its DevTools port from Debian's own python3 with python3-websocket; oggenc, which
# encodes the Ogg Vorbis files the tests play.
web_packages=(cmake g++ make emscripten libsfml-dev libstb-dev fonts-dejavu-core nodejs node-acorn chromium python3 python3-websocket python3-pil vorbis-tools)

# debootstrap makes the Debian testing system the SFML 3 leg builds in (scripts/test-sfml3.sh).
sfml3_packages=(debootstrap)

list_only=false
if [ "${1:-}" = "--list" ]; then
  list_only=true
  shift
fi

for group in "$@"; do
  case "$group" in
    docs) packages+=(doxygen) ;;
    fuzz) packages+=("${fuzz_packages[@]}") ;;
    format) packages+=(clang-format) ;;
    package) packages+=("${package_packages[@]}") ;;
    libtcod) packages+=("${libtcod_packages[@]}") ;;
    tileset) packages+=("${tileset_packages[@]}") ;;
    windows) packages+=("${windows_packages[@]}") ;;
    sfml3) packages+=("${sfml3_packages[@]}") ;;
    web) packages+=("${web_packages[@]}") ;;
    *) echo "install-deps.sh: unknown group '$group' (known: docs, fuzz, format, package, libtcod, tileset, windows, sfml3, web)" >&2; exit 2 ;;
  esac
done

if $list_only; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo=""
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  sudo="sudo"
else
  echo "Please run: sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
