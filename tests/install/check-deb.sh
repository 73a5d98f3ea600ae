#!/usr/bin/env bash
# Makes the game's Debian package from a build tree and checks it as a
# packager would: the files it holds, its control fields (the library
# dependencies computed from the program, not written by hand) and lintian's
# verdict, which must have no error and no warning.
#   check-deb.sh <build dir> <source dir> <output dir>
set -euo pipefail
build="$1" source="$2" out="$3"

fail() { echo "FAIL: $*" >&2; exit 1; }

command -v lintian >/dev/null || fail "lintian is missing: scripts/install-deps.sh package installs it"
rm -rf "$out"
mkdir -p "$out"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 \
    || { cat "$out/cpack.log" >&2; fail "cpack could not make the package"; }
debs=("$out"/kavrin_*.deb)
[ -f "${debs[0]}" ] || fail "no kavrin_*.deb in $out"
[ "${#debs[@]}" -eq 1 ] || fail "more than one package: ${debs[*]}"
deb="${debs[0]}"
echo "$(basename "$deb"): $(stat -c %s "$deb") bytes"

# Its files, as paths from the root, and where its links lead.
listing="$(dpkg-deb -c "$deb")"
files="$(awk '{ print $6 }' <<<"$listing" | sed 's|^\./|/|')"
has() { grep -qxF "$1" <<<"$files" || fail "$1 is not in the package"; }
has /usr/games/kavrin
for sprite in "$source"/assets/*.txt; do
    has "/usr/share/games/kavrin/$(basename "$sprite")"
done
for sound in menu-music.wav wind.wav jump-sound.wav; do
    has "/usr/share/games/kavrin/$sound"
done
has /usr/share/applications/kavrin.desktop
for size in 16 32 48 64 128 256; do
    has "/usr/share/icons/hicolor/${size}x${size}/apps/kavrin.png"
done
has /usr/share/man/man6/kavrin.6.gz
has /usr/share/doc/kavrin/copyright
has /usr/share/doc/kavrin/changelog.gz
if grep -E '^/usr/(include|lib)/' <<<"$files"; then fail "the engine's files are in the game's package"; fi

font="$(grep -F './usr/share/games/kavrin/kv-font.ttf -> ' <<<"$listing" || true)"
[ -n "$font" ] || fail "the font is not a link to the system's: $(grep kv-font <<<"$listing")"
target="${font##* -> }"
[[ "$target" != /* ]] || fail "the font link is absolute: $target"
[ -f "$(realpath -m "/usr/share/games/kavrin/$target")" ] || fail "the font link leads nowhere on this system: $target"

# Its control fields.
field() { dpkg-deb -f "$deb" "$1"; }
dpkg-deb -f "$deb"
[ "$(field Package)" = kavrin ] || fail "Package: $(field Package)"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture: $(field Architecture)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
depends="$(field Depends)"
# Versioned entries such as "libc6 (>= 2.34)" only come from dpkg-shlibdeps.
for needed in 'libc6 (>= ' 'libsfml-graphics' 'libsfml-audio' 'libx11-6' fonts-dejavu-core; do
    grep -qF "$needed" <<<"$depends" || fail "Depends lacks $needed: $depends"
done

verdict="$(lintian "$deb" 2>&1 | grep -v '^running with root privileges' || true)"
echo "lintian: ${verdict:-no errors, no warnings}"
if grep -qE '^[EW]: ' <<<"$verdict"; then fail "lintian finds errors or warnings"; fi
