#!/usr/bin/env bash
# Replays under Wine, with the Windows build's program, the recording of a whole
# game won that the native build's play tests left behind, and expects the same
# last line the native replay gave (every frame matched) and status 0: the same
# input gives the same game, frame for frame, on both systems. Both builds must
# come from the same source, as a recording carries the engine's version and
# settings. Without a native recording (the native build's tests not run) it
# says so and ends with status 77, which CTest reports as skipped.
#
#   check-native-replay.sh <kavrin.exe> <recording> <file holding the expected last line>
#
# Needs the project's Wine prefix (wine-env.sh); no display, as the replay is headless.
set -uo pipefail
program="$1"
recording="$2"
expected_file="$3"
here="$(cd "$(dirname "$0")" && pwd)"

if [ ! -f "$recording" ] || [ ! -f "$expected_file" ]; then
  echo "check-native-replay: skipped: no recording from a native build at $recording" \
    "(the native build's play tests leave it: make test)"
  exit 77
fi
. "$here/../../scripts/windows/wine-env.sh" || exit 1

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
expected="$(cat "$expected_file")"
windows_recording="$(winepath -w "$recording" 2> /dev/null)"
[ -n "$windows_recording" ] || { echo "check-native-replay: winepath cannot name $recording" >&2; exit 1; }

started="$(date +%s%N)"
wine "$program" --replay "$windows_recording" --headless > "$scratch/out.txt" 2>&1 < /dev/null
status=$?
ms=$((($(date +%s%N) - started) / 1000000))
# The program's verdict; a refusal may be followed by the log's complaints.
last="$(tr -d '\r' < "$scratch/out.txt" | grep '^replay: ' | tail -1)"

if [ "$last" != "$expected" ] || [ "$status" -ne 0 ]; then
  echo "check-native-replay: the native recording replayed under Wine with status $status, saying" >&2
  echo "  \"$last\"" >&2
  echo "instead of status 0 and" >&2
  echo "  \"$expected\"" >&2
  echo "--- output:" >&2
  cat "$scratch/out.txt" >&2
  exit 1
fi
echo "check-native-replay: $last (under Wine, in $((ms / 1000)).$(printf '%03d' $((ms % 1000))) s)"
