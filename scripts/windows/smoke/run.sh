#!/usr/bin/env bash
# Cross-builds main.cpp against the cached static SFML (scripts/windows/build-deps.sh),
# runs it under Wine with an X display and a silent audio device
# (scripts/with-display.sh), presses its key, and passes only when the program printed
# that it saw the key and played its sound and ended with its own status, 3. Neither
# proves much alone: msvcrt's abort() (and so std::terminate) also ends with 3, and a
# crash under Wine has been seen to end with 0.
#
#   scripts/windows/smoke/run.sh [screenshot.png]
#
# The build and run folder is KV_SMOKE_DIR, a fresh temporary one when unset.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../../.." && pwd)"

if [ "${1:-}" = "--drive" ]; then
  # Inside with-display.sh: DISPLAY and the audio device are set.
  run="$2" shot="$3"
  cd "$run"
  . "$root/scripts/windows/wine-env.sh"
  # with-display.sh points OpenAL Soft at its null device, and the static OpenAL Soft
  # inside the program reads that too. The smoke wants Wine's own sound path instead:
  # WASAPI, Wine's PulseAudio driver, and with-display.sh's null sink.
  unset ALSOFT_DRIVERS
  timeout 120 wine ./kv-smoke.exe >stdout.txt 2>stderr.txt &
  pid=$!
  # No window manager: the window is focused by hand so that the key, sent through
  # XTEST like a real keyboard's, reaches it.
  wid="$(timeout 60 xdotool search --sync --onlyvisible --name '^kv-smoke$' | head -n1)" || true
  if [ -z "$wid" ]; then
    echo "smoke: the window did not appear" >&2
  else
    sleep 1
    [ -z "$shot" ] || import -window root "$shot"
    xdotool windowfocus --sync "$wid"
    xdotool key k
  fi
  status=0
  wait "$pid" || status=$?
  # Wine's own processes hold the display until the server leaves, a few seconds
  # after the last program; leaving first spares them a broken X connection.
  wineserver -w
  cat stdout.txt
  [ -s stderr.txt ] && sed 's/^/smoke stderr: /' stderr.txt >&2
  if [ "$status" -ne 3 ] || ! grep -q '^kv-smoke: key=K sound=played ' stdout.txt; then
    echo "smoke: FAILED (exit status $status)" >&2
    exit 1
  fi
  echo "smoke: passed (exit status 3)"
  exit 0
fi

shot=""
[ $# -gt 0 ] && shot="$(realpath -m "$1")"
work="${KV_SMOKE_DIR:-$(mktemp -d)}"
mkdir -p "$work"
prefix="$("$root/scripts/windows/build-deps.sh" | tail -n1)"

cmake -S "$here" -B "$work/build" \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/mingw-w64-x86_64.cmake" \
  -DSFML_DIR="$prefix/lib/cmake/SFML" -DCMAKE_BUILD_TYPE=Release >"$work/configure.log"
cmake --build "$work/build" -j "${JOBS:-2}" >"$work/build.log"

mkdir -p "$work/run"
cp "$work/build/kv-smoke.exe" /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf "$work/run/"
# A quarter of a second of a 440 Hz tone, 16-bit mono.
python3 - "$work/run/beep.wav" <<'PY'
import math, struct, sys, wave
with wave.open(sys.argv[1], "wb") as w:
    w.setnchannels(1)
    w.setsampwidth(2)
    w.setframerate(44100)
    w.writeframes(b"".join(struct.pack("<h", int(8000 * math.sin(2 * math.pi * 440 * i / 44100)))
                           for i in range(11025)))
PY

KV_SCREEN="${KV_SCREEN:-640x360x24}" exec "$root/scripts/with-display.sh" "$0" --drive "$work/run" "$shot"
