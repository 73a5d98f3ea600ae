#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those that are missing.
#
#   scripts/install-deps.sh          what building, playing and testing need
#   scripts/install-deps.sh docs     and what `make docs` needs
#   scripts/install-deps.sh fuzz     and what `make fuzz` needs
#   scripts/install-deps.sh format   and what the format check needs
#   scripts/install-deps.sh package  and what checking the Debian package needs (`make test`)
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

for group in "$@"; do
  case "$group" in
    docs) packages+=(doxygen) ;;
    fuzz) packages+=("${fuzz_packages[@]}") ;;
# dpkg-shlibdeps, which CPack asks for the package's library dependencies, is in dpkg-dev.
package_packages=(dpkg-dev lintian)
  esac
done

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
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
