#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer (in their own build directory)
# and runs them side by side for a set time each, seeded with the project's own
# sprite files (the examples' many-coloured ones too) and synthesised sounds, and
# given fuzz/<target>.dict where there is one. The corpora grow across runs.
#
#   scripts/fuzz.sh [seconds per target] [build directory]
#
# Ends non-zero when a target crashed; the input that did it is left as
# <build>/fuzz/<target>/crash-* (make it a test case in the suite).
set -euo pipefail
seconds="${1:-180}"
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${2:-$root/build-fuzz}"
targets=(sprite wave recording)
# Memory out of proportion to an input of a few kilobytes is a fault here.
rss_limit_mb=1024

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DKV_FUZZ=ON -DKV_BUILD_TESTS=OFF \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" -j 2 --target kv-synth "${targets[@]/#/kv-fuzz-}"

seed_sprite="$build/fuzz/sprite/seeds"
seed_wave="$build/fuzz/wave/seeds"
# Recordings start from nothing: the fuzzer finds the magic and the format itself.
mkdir -p "$seed_sprite" "$seed_wave" "$build/fuzz/recording/seeds"
cp "$root"/assets/*.txt "$root"/examples/sprites/*.txt "$seed_sprite/"
"$build/kv-synth" "$seed_wave" > /dev/null

pids=()
for target in "${targets[@]}"; do
    dir="$build/fuzz/$target"
    mkdir -p "$dir/corpus"
    # A target may have a dictionary of the words its files are made of.
    dict=()
    if [ -f "$root/fuzz/$target.dict" ]; then
        dict=(-dict="$root/fuzz/$target.dict")
    fi
    (
        cd "$dir"
        export ASAN_OPTIONS="detect_leaks=1:${ASAN_OPTIONS:-}"
        export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
        "$build/kv-fuzz-$target" -max_total_time="$seconds" -rss_limit_mb="$rss_limit_mb" -timeout=10 \
            -print_final_stats=1 "${dict[@]}" corpus seeds > run.log 2>&1
    ) &
    pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
    if ! wait "${pids[$i]}"; then
        status=1
    fi
done

for target in "${targets[@]}"; do
    log="$build/fuzz/$target/run.log"
    echo "== kv-fuzz-$target"
    grep -E '^#[0-9]+.*(DONE|pulse|NEW)' "$log" | tail -n 1 || true
    grep -E '^stat::(number_of_executed_units|peak_rss_mb)' "$log" || true
    grep -E 'ERROR|crash-|leak-|timeout-|oom-' "$log" || true
done
exit "$status"
