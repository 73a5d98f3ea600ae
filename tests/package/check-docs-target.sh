#!/usr/bin/env bash
# The docs target finds Doxygen when it runs: a tree configured while Doxygen
# could not be found builds its docs once one is on the PATH, without CMake
# being run again.
#   check-docs-target.sh <kv source dir> <scratch dir>
set -euo pipefail
source="$1" scratch="$2"
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$scratch"
mkdir -p "$scratch/bin"
prefixes="${KV_PREFIX_PATH:-}"
cmake -S "$source" -B "$scratch/build" -DKV_BUILD_GAME=OFF -DKV_INSTALL=OFF \
    -DCMAKE_DISABLE_FIND_PACKAGE_Doxygen=ON "-DCMAKE_PREFIX_PATH=${prefixes//:/;}" \
    >"$scratch/configure.log" 2>&1 || { cat "$scratch/configure.log" >&2; fail "configuring"; }

# A Doxygen that only says it ran, and with which file, installed after configuring.
cat >"$scratch/bin/doxygen" <<'DOXYGEN'
#!/bin/sh
echo "$1" > doxygen-ran
DOXYGEN
chmod +x "$scratch/bin/doxygen"
PATH="$scratch/bin:$PATH" cmake --build "$scratch/build" --target docs >"$scratch/docs.log" 2>&1 \
    || { cat "$scratch/docs.log" >&2; fail "the docs target did not find the Doxygen installed after configuring"; }
grep -qx "$scratch/build/docs/Doxyfile" "$scratch/build/docs/doxygen-ran" || fail "Doxygen was not run on the Doxyfile"

# With none at all, it says how to get one and to build the target again. The
# build runs CMake and make by their full paths, so a PATH of nothing else will do.
rm "$scratch/bin/doxygen"
if PATH="$scratch/bin" "$(command -v cmake)" --build "$scratch/build" --target docs >"$scratch/none.log" 2>&1; then
    fail "the docs target succeeded without Doxygen"
fi
# CMake wraps the message's lines.
tr -s '\n ' '  ' <"$scratch/none.log" \
    | grep -q "Doxygen not found: scripts/install-deps.sh docs installs it; then build the docs target again" \
    || { cat "$scratch/none.log" >&2; fail "no word on how to get Doxygen"; }
echo "docs target: finds Doxygen when it runs, and says what to do without it"
