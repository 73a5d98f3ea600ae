#!/usr/bin/env bash
# Takes the README's screenshots of the real program: the start screen, and the
# first level in play after a few steps and a jump; copies the game's icon as
# the build drew it; and has the dungeon example, built against the engine
# installed from the build, write its first frame (--screenshot). Needs an X display:
# `make screenshots` runs it under scripts/with-display.sh.
#
#   scripts/screenshots.sh BUILD_DIR
set -euo pipefail

build="$(cd "${1:-build}" && pwd)"
here="$(cd "$(dirname "$0")" && pwd)"
shots="$here/../docs/screenshots"
title="SFML - Hello, World!"
capture="$build/kv-screenshot"

if [ -z "${DISPLAY:-}" ]; then
  echo "screenshots.sh: no X display; run it through scripts/with-display.sh" >&2
  exit 1
fi
icon="$build/packaging/kavrin-256.png"
for tool in "$capture" "$build/run/kavrin"; do
  [ -x "$tool" ] || { echo "screenshots.sh: $tool is not built" >&2; exit 1; }
done
[ -f "$icon" ] || { echo "screenshots.sh: $icon is not built" >&2; exit 1; }
command -v xdotool >/dev/null || { echo "screenshots.sh: xdotool is missing" >&2; exit 1; }
mkdir -p "$shots"

# A working directory of its own, so the build's run directory gets no log.
work="$(mktemp -d)"
pid=""
finish() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  rm -rf "$work"
}
trap finish EXIT
for file in "$build/run"/*; do
  [ "$(basename "$file")" = kavrin.log ] || ln -s "$file" "$work/"
done

(cd "$work" && exec ./kavrin >"$work/stdout.txt" 2>"$work/stderr.txt") &
pid=$!

# Waits for the window and its first picture, and moves the window wholly on screen.
"$capture" "$shots/start-screen.png"
window="$(xdotool search --name "^${title}\$" | tail -n1)"
xdotool windowfocus --sync "$window"

xdotool key p
sleep 0.6                       # the hero drops onto the ground
xdotool keydown d; sleep 0.5; xdotool keyup d
xdotool keydown space; sleep 0.6; xdotool keyup space
sleep 0.3                       # on the way up, the power bar below
"$capture" "$shots/level-1.png"

xdotool key q                   # give up: the game-over picture, then the program ends
for _ in $(seq 1 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  echo "screenshots.sh: the game did not end after Q" >&2
  exit 1
fi
status=0
wait "$pid" || status=$?
pid=""
if [ "$status" -ne 0 ]; then
  echo "screenshots.sh: the game ended with status $status" >&2
  cat "$work/stderr.txt" >&2
  exit 1
fi
cp "$icon" "$shots/icon.png"

# The dungeon example as a game of one's own builds it: on the installed engine.
cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" || { cat "$work/install.log" >&2; exit 1; }
cmake -S "$here/../examples" -B "$work/examples" -DCMAKE_PREFIX_PATH="$work/prefix" >"$work/examples.log" \
  || { cat "$work/examples.log" >&2; exit 1; }
cmake --build "$work/examples" --target dungeon -j2 >>"$work/examples.log" || { cat "$work/examples.log" >&2; exit 1; }
(cd "$work" && "$work/examples/dungeon/dungeon" --screenshot "$shots/dungeon.png")
echo "wrote $shots/start-screen.png, $shots/level-1.png, $shots/icon.png and $shots/dungeon.png"
