#!/usr/bin/env bash
# Runs ctest (with these arguments, in the current build folder) for Windows tests
# under one lasting Wine server, on the display the caller set up.
#
# A lasting server makes each program start in a fraction of a second. It and
# the services that Wine's first program starts (the desktop among them, which
# keeps to the display it found) are given no output of ctest's: a process
# holding one of its pipes would stall test discovery until the server ends.
# The tests' scratch folders left in the prefix's temp folder are named and
# removed after the run.
set -uo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh" || exit 1
wineserver -p < /dev/null > /dev/null 2>&1 || true # one already running serves as well
wine cmd /c exit < /dev/null > /dev/null 2>&1 || true

# The tests' scratch folders, in the Windows temp folder of the cached prefix
# (C:\users\<user>\Temp on Wine 8, AppData\Local\Temp on others).
scratch_folders() {
  find "$WINEPREFIX/drive_c/users" -mindepth 3 -maxdepth 5 -type d -path '*Temp/kv-test-*' -prune "$@" 2>/dev/null
}
# A run stopped half-way leaves its folders: those older than any test runs go.
scratch_folders -mmin +60 | while read -r folder; do rm -rf "$folder"; done
started="$(mktemp)"

status=0
ctest "$@" || status=$?
wineserver -k > /dev/null 2>&1 || true

# Every test should remove its own scratch folder; whatever one left is named,
# with the files it still held, and removed, so that the cached prefix does not
# grow from run to run.
left="$(scratch_folders -newer "$started")"
rm -f "$started"
if [ -n "$left" ]; then
  echo "ctest-wine: the tests left $(printf '%s\n' "$left" | wc -l) scratch folders in Wine's temp folder:" >&2
  printf '%s\n' "$left" | while read -r folder; do
    echo "  $(basename "$folder"): $(find "$folder" -type f -printf '%f ' | head -c 300)" >&2
    rm -rf "$folder"
  done
fi
exit "$status"
