#!/usr/bin/env bash
# Runs a command with an X display and a silent audio device. When no display is
# set, a private Xvfb is started for the command and stopped afterwards, with a
# screen of KV_SCREEN (width x height x depth, 1280x1600x24 when unset).
set -uo pipefail

export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"

if [ -n "${DISPLAY:-}" ]; then
  exec "$@"
fi

fdfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 "${KV_SCREEN:-1280x1600x24}" -nolisten tcp -noreset 3>"$fdfile" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 100); do
  [ -s "$fdfile" ] && break
  sleep 0.05
done
if [ ! -s "$fdfile" ]; then
  echo "Xvfb did not start" >&2
  kill "$xvfb_pid" 2>/dev/null
  rm -f "$fdfile"
  exit 1
fi
export DISPLAY=":$(head -n1 "$fdfile")"
rm -f "$fdfile"

"$@"
status=$?
kill "$xvfb_pid" 2>/dev/null
wait "$xvfb_pid" 2>/dev/null
exit $status
