#!/usr/bin/env bash
# Runs a command with an X display and a silent audio device. When no display is
# set, the machine is taken to be headless: a private Xvfb and a private PulseAudio
# daemon with a null sink are started for the command and stopped afterwards.
# The screen is KV_SCREEN (width x height x depth, 1280x1600x24 when unset).
# With a display set, the command runs untouched, with the machine's own sound.
#
# Both silent devices play in real time, so sounds start, advance and end as on a
# sound card: OpenAL Soft (SFML 2.5) has a null device of its own, which starts
# sooner than one through PulseAudio; miniaudio (SFML 3) has none, and plays to the
# daemon's null sink.
set -uo pipefail

if [ -n "${DISPLAY:-}" ]; then
  exec "$@"
fi

work="$(mktemp -d)"
xvfb_pid=""
pulse_pid=""

stop_process() {
  [ -n "$1" ] || return 0
  kill "$1" 2>/dev/null
  wait "$1" 2>/dev/null
}

finish() {
  stop_process "$pulse_pid"
  stop_process "$xvfb_pid"
  rm -rf "$work"
}
trap finish EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Waits up to five seconds for a test to pass while the process lives.
wait_for() {
  local pid="$1"
  shift
  for _ in $(seq 1 100); do
    "$@" && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}

start_xvfb() {
  local fdfile="$work/display"
  : >"$fdfile"
  Xvfb -displayfd 3 -screen 0 "${KV_SCREEN:-1280x1600x24}" -nolisten tcp -noreset 3>"$fdfile" >/dev/null 2>&1 &
  xvfb_pid=$!
  wait_for "$xvfb_pid" test -s "$fdfile" || return 1
  export DISPLAY=":$(head -n1 "$fdfile")"
}

# A daemon of our own, in its own runtime directory and home, so that nothing of a
# user's sound set-up is read or written. Root needs --system=no and no shared memory.
start_silent_audio() {
  command -v pulseaudio >/dev/null || return 1
  local runtime="$work/pulse"
  local socket="$runtime/native"
  mkdir -m 700 "$runtime"
  HOME="$runtime" XDG_RUNTIME_DIR="$runtime" PULSE_RUNTIME_PATH="$runtime" \
    pulseaudio --daemonize=no --system=no -n --use-pid-file=no --disable-shm=yes --exit-idle-time=-1 \
    --realtime=no --high-priority=no --no-cpu-limit --log-target=stderr \
    -L "module-null-sink sink_name=silent" \
    -L "module-native-protocol-unix auth-anonymous=1 socket=$socket" \
    >"$runtime/log" 2>&1 &
  pulse_pid=$!
  if ! wait_for "$pulse_pid" test -S "$socket"; then
    stop_process "$pulse_pid"
    pulse_pid=""
    return 1
  fi
  export PULSE_SERVER="unix:$socket"
  export PULSE_COOKIE="$runtime/cookie"
  printf 'autospawn = no\n' >"$runtime/client.conf"
  export PULSE_CLIENTCONFIG="$runtime/client.conf"
}

if ! start_xvfb; then
  echo "with-display.sh: Xvfb did not start" >&2
  exit 1
fi
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"
if ! start_silent_audio; then
  echo "with-display.sh: PulseAudio did not start; SFML 3 will play no sound" >&2
fi

"$@"
