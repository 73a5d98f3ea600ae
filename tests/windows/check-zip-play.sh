#!/usr/bin/env bash
# Unpacks the Windows zip into a scratch folder and plays it under Wine as a player
# would: the window opens on the start screen, P there starts level 1, and Q quits
# with status 0, leaving a log that ends with the shut-down line. With "interrupt",
# Ctrl+C ends it instead of Q: Wine hands the SIGINT sent to the program to it as
# the console's Ctrl+C event, and the game ends as cleanly. (The program's stdout is
# a file here, which is written out at the end, so what the game printed is read
# once it has ended.) A folder name unpacks the zip into a folder of that name,
# such as one whose name is not ASCII.
#
#   check-zip-play.sh <zip> [screenshot.png|""] [q|interrupt] [folder name]
#
# Needs a display (with-display.sh) and the project's Wine prefix (wine-env.sh).
set -uo pipefail
zip="$1"
shot="${2:-}"
ending="${3:-q}"
parent="${4:-}"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/../../scripts/windows/wine-env.sh" || exit 1

scratch="$(mktemp -d)"
game_pid=""
finish() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap finish EXIT
fail() {
  echo "check-zip-play: $*" >&2
  echo "--- stdout:" >&2; cat "$scratch/out.txt" >&2
  echo "--- log:" >&2; cat "$folder/kavrin.log" >&2 2>/dev/null
  exit 1
}

folder=""
unpacked="$scratch/${parent:-.}"
mkdir -p "$unpacked" && (cd "$unpacked" && cmake -E tar xf "$zip") || fail "cannot unpack $zip"
folder="$(ls -d "$unpacked"/kavrin-*)"
[ -f "$folder/kavrin.exe" ] && [ -f "$folder/README.txt" ] || fail "the zip lacks kavrin.exe or README.txt"

# Started from elsewhere, as from a file manager: the program finds its files itself.
(cd "$scratch" && exec wine "$folder/kavrin.exe" > "$scratch/out.txt" 2>&1) &
game_pid=$!

game_window() { xdotool search --onlyvisible --name 'SFML|Kavrin' 2>/dev/null | head -1; }

# Waits up to 60 seconds for the game's window.
wait_for_window() {
  for _ in $(seq 1 600); do
    [ -n "$(game_window)" ] && return 0
    kill -0 "$game_pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

press() {
  local window
  window="$(game_window)"
  [ -n "$window" ] || fail "no game window found"
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
  xdotool key --window "$window" "$1"
}

wait_for_window || fail "the game's window never showed"
sleep 3
press p
sleep 3
[ -z "$shot" ] || import -window root "$shot" || echo "check-zip-play: no screenshot" >&2
kill -0 "$game_pid" 2>/dev/null || fail "the game ended on P"
case "$ending" in
  q) press q ;;
  interrupt) kill -INT "$game_pid" ;;
  *) fail "no such ending: $ending" ;;
esac
for _ in $(seq 1 300); do
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$game_pid" 2>/dev/null && fail "kavrin.exe still runs 30 s after $ending"
wait "$game_pid"
status=$?
game_pid=""
[ "$status" -eq 0 ] || fail "kavrin.exe ended with status $status after $ending"
tail -1 "$folder/kavrin.log" | grep -q "LogManager shutting down." || fail "the log has no shut-down line"
grep -q GameStarted "$scratch/out.txt" || fail "the start screen never showed"
grep -q "GameStarted.*PRESSED" "$scratch/out.txt" || fail "P on the start screen did not start the game"
echo "check-zip-play: start screen, P, $ending: exit 0 and the log closed"
