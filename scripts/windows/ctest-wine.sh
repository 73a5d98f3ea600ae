#!/usr/bin/env bash
# Runs ctest (with these arguments, in the current build folder) for Windows tests
# under one lasting Wine server, on the display the caller set up.
#
# A lasting server makes each program start in a fraction of a second. It and
# the services that Wine's first program starts (the desktop among them, which
# keeps to the display it found) are given no output of ctest's: a process
# holding one of its pipes would stall test discovery until the server ends.
set -uo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh" || exit 1
wineserver -p < /dev/null > /dev/null 2>&1 || true # one already running serves as well
wine cmd /c exit < /dev/null > /dev/null 2>&1 || true
status=0
ctest "$@" || status=$?
wineserver -k > /dev/null 2>&1 || true
exit "$status"
