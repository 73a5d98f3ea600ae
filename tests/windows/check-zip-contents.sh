#!/usr/bin/env bash
# The Windows zip holds, beside the game, a notice of the libraries and the font
# inside it and each one's licence text, and a kavrin.exe without its symbols.
#   check-zip-contents.sh <zip>
set -uo pipefail
zip="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
fail() { echo "check-zip-contents: $*" >&2; exit 1; }

(cd "$scratch" && cmake -E tar xf "$zip") || fail "cannot unpack $zip"
folder="$(ls -d "$scratch"/kavrin-*)"
[ -f "$folder/NOTICE.txt" ] || fail "no NOTICE.txt"
for part in sfml freetype openal ogg vorbis flac dejavu; do
  [ -n "$(find "$folder/licenses/$part" -type f -size +0 2>/dev/null)" ] || fail "no licence text for $part"
  grep -q "licenses/$part" "$folder/NOTICE.txt" || fail "NOTICE.txt does not name $part's licence"
done
grep -qiE "GNU (LIBRARY|LESSER) GENERAL PUBLIC LICENSE" "$folder/licenses/openal/COPYING" \
  || fail "OpenAL Soft's licence is not the LGPL text"
grep -q "relink" "$folder/NOTICE.txt" || fail "NOTICE.txt does not say how to relink OpenAL Soft"
# A stripped program has no symbol table left for nm to read.
symbols="$(x86_64-w64-mingw32-nm "$folder/kavrin.exe" 2>&1 | grep -vc 'no symbols')"
[ "$symbols" -eq 0 ] || fail "kavrin.exe keeps $symbols symbols: it is not stripped"
echo "check-zip-contents: NOTICE.txt, seven licences, kavrin.exe stripped ($(stat -c %s "$folder/kavrin.exe") bytes)"
