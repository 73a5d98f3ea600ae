#!/usr/bin/env bash
# The examples cross-build against the engine installed from the Windows build,
# configured as the README says: the toolchain file and -DCMAKE_PREFIX_PATH naming
# the engine's prefix and the dependencies' (the toolchain finds packages under
# its roots only).
#   check-examples-build.sh <kv build dir> <kv source dir> <dependencies' prefix> <scratch dir>
set -uo pipefail
build="$1" source="$2" deps="$3" scratch="$4"
fail() { echo "check-examples-build: $*" >&2; exit 1; }

rm -rf "$scratch"
mkdir -p "$scratch"
cmake --install "$build" --prefix "$scratch/prefix" >"$scratch/install.log" 2>&1 \
  || { cat "$scratch/install.log" >&2; fail "cmake --install"; }
cmake -S "$source/examples" -B "$scratch/examples" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$source/cmake/toolchains/mingw-w64-x86_64.cmake" \
  "-DCMAKE_PREFIX_PATH=$scratch/prefix;$deps" >"$scratch/configure.log" 2>&1 \
  || { cat "$scratch/configure.log" >&2; fail "configuring the examples with the README's prefix path"; }
cmake --build "$scratch/examples" -j2 >"$scratch/build.log" 2>&1 \
  || { cat "$scratch/build.log" >&2; fail "building the examples"; }
for example in spark catch bricks; do
  [ -f "$scratch/examples/$example/$example.exe" ] || fail "no $example.exe"
done
echo "check-examples-build: spark, catch and bricks cross-built against the installed engine"
