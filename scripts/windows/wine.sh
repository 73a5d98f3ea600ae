#!/usr/bin/env bash
# Runs a Windows program under Wine in the project's prefix, with the program's own
# exit status: CMake's cross-compiling emulator, so ctest and build-time tools use it.
set -uo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh" || exit 125
exec wine "$@"
