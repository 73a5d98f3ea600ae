#!/usr/bin/env bash
# Installs kv from a build tree to a scratch prefix, builds the examples, a tiny
# consumer and a game written against kv 1.0 against the installed package, and
# runs each for a few frames (catch until its three misses end the game; dungeon also
# writes its first frame as PNG, and what the picture shows is checked).
#   check-package.sh <kv build dir> <kv source dir> <scratch dir> <build type> installed|subdirectory
# "subdirectory" builds the consumer from the source tree with add_subdirectory
# instead. KV_PREFIX_PATH (':'-separated) tells where else to look, e.g. for SFML.
set -euo pipefail
build="$(cd "$1" && pwd)" source="$2" scratch="$3" type="$4" mode="$5"
prefixes="${KV_PREFIX_PATH:-}"
prefix_list="${prefixes//:/;}"

fail() { echo "FAIL: $*" >&2; exit 1; }

configure_and_build() { # <source> <binary> [cmake arguments...]
    local src="$1" bin="$2"
    shift 2
    cmake -S "$src" -B "$bin" -DCMAKE_BUILD_TYPE="$type" "$@" >"$bin.configure.log" 2>&1 \
        || { cat "$bin.configure.log" >&2; fail "configuring $src"; }
    cmake --build "$bin" -j2 >"$bin.build.log" 2>&1 || { cat "$bin.build.log" >&2; fail "building $src"; }
    if grep -n "warning:" "$bin.build.log" >&2; then fail "warnings building $src"; fi
}

run_consumer() { # <binary dir>
    local out
    cp /usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf "$1/kv-font.ttf"
    out="$(cd "$1" && ./consumer)" || fail "consumer: $out"
    echo "$out"
    grep -qx "consumer: kv [0-9.]* ([0-9.]*), ball at 5.0" <<<"$out" || fail "consumer printed: $out"
    # The game written against kv 1.0 calls all of its API, drawing through the window among it.
    out="$(cd "$1" && ./game10)" || fail "game10: $out"
    echo "$out"
    grep -q "^game10: kv 1.0 game ran [0-9]* steps, ball at [0-9.]*, 0 failures$" <<<"$out" || fail "game10 printed: $out"
}

rm -rf "$scratch"
mkdir -p "$scratch"

if [ "$mode" = subdirectory ]; then
    configure_and_build "$source/tests/package/consumer" "$scratch/consumer" -DKV_SOURCE_DIR="$source" \
        -DCMAKE_PREFIX_PATH="$prefix_list"
    for target in kavrin core-tests kv-bench; do
        ! grep -q "Built target $target\$" "$scratch/consumer.build.log" || fail "built $target as a subproject"
    done
    run_consumer "$scratch/consumer"
    exit 0
fi

cmake --install "$build" --prefix "$scratch/prefix" >"$scratch/install.log" || fail "cmake --install"
(cd "$scratch/prefix" && find . -type f | sort)
for file in include/kv/Object.h include/kv/Version.h include/kv/WorldManager.h; do
    [ -f "$scratch/prefix/$file" ] || fail "$file not installed"
done
[ ! -e "$scratch/prefix/include/kv/SfmlCompat.h" ] || fail "private header installed"
[ -f "$scratch/prefix/share/kv/kv-font.ttf" ] || fail "the font is not installed as share/kv/kv-font.ttf"
[ -n "$(find "$scratch/prefix" -name libkv.a)" ] || fail "libkv.a not installed"
[ -n "$(find "$scratch/prefix" -name kvConfigVersion.cmake)" ] || fail "package version file not installed"

installed="-DCMAKE_PREFIX_PATH=$scratch/prefix;$prefix_list"
configure_and_build "$source/tests/package/consumer" "$scratch/consumer" "$installed"
run_consumer "$scratch/consumer"

# The package moved after its games were built: the font path compiled into them
# holds nothing, and the font is found beside the program or in the data folders.
game="$scratch/fontgame" nowhere="$scratch/nowhere"
mkdir -p "$game" "$nowhere"
cp "$scratch/consumer/fontcheck" "$game/"
mv "$scratch/prefix" "$scratch/moved"
run_fontcheck() { # <XDG_DATA_DIRS>: from a folder with no font, the user's data folder empty
    (cd "$nowhere" && XDG_DATA_HOME="$nowhere/home" XDG_DATA_DIRS="$1" "$game/fontcheck" 2>&1)
}
out="$(run_fontcheck "$nowhere:$scratch/moved/share")" || fail "moved package, font in XDG_DATA_DIRS: $out"
cp "$scratch/moved/share/kv/kv-font.ttf" "$game/kv-font.ttf"
out="$(run_fontcheck "$nowhere")" || fail "moved package, font beside the program: $out"
rm "$game/kv-font.ttf"
out="$(run_fontcheck "$nowhere")" && fail "a font found where none is: $out"
looked="kv: the font kv-font.ttf is not in the resource folder, and not at $game/kv-font.ttf,"
looked+=" $nowhere/home/kv/kv-font.ttf, $nowhere/kv/kv-font.ttf, $scratch/prefix/share/kv/kv-font.ttf"
grep -qxF "$looked" <<<"$out" || fail "without a font, fontcheck said: $out"
mv "$scratch/moved" "$scratch/prefix"
echo "fontcheck: the moved package's font found in the data folders and beside the program"

configure_and_build "$source/examples" "$scratch/examples" "$installed"
# Without a window a game says so and fails, though the engine's start succeeds.
out="$(cd "$scratch/examples/spark" && DISPLAY= ./spark 5 2>&1)" && fail "spark without a display exited 0"
grep -q "^spark: no window" <<<"$out" || fail "spark without a display said: $out"
for example in "spark 20 spark: ran 20 frames" "catch 200 catch: caught 0, missed 3 in"; do
    read -r name frames expected <<<"$example"
    dir="$scratch/examples/$name"
    # The font is the installed package's, not a copy beside the program.
    [ ! -e "$dir/kv-font.ttf" ] || fail "$name: a font was copied next to it"
    (cd "$dir" && "./$name" "$frames") || fail "$name exited with $?"
    grep -qF "$expected" "$dir/kavrin.log" || { cat "$dir/kavrin.log" >&2; fail "$name: no '$expected' in its log"; }
    echo "$name: $expected"
done

# bricks: a landscape game with its own title, font, log and asset folder, run
# from a directory that holds none of its files, for two rounds (a restart).
elsewhere="$scratch/elsewhere"
mkdir -p "$elsewhere"
(cd "$elsewhere" && "$scratch/examples/bricks/bricks" 40 2) || fail "bricks exited with $?"
for round in 1 2; do
    grep -q "^bricks: round $round: .* in 40 steps$" "$elsewhere/bricks.log" \
        || { cat "$elsewhere/bricks.log" >&2; fail "bricks: round $round missing from its log"; }
done
[ ! -e "$elsewhere/kavrin.log" ] || fail "bricks wrote kavrin.log"
echo "bricks: two rounds from $elsewhere"

# dungeon: its first frame as a PNG, with what the text-cell toolkit shows: at
# least 64 colours of cell background, cells with backgrounds that are not
# black, and the message log's frame (its colour b4a0dc) drawn with lines that
# join into one across its 33 cells of 10 pixels. Its screenshot fails aloud.
dungeon="$scratch/examples/dungeon"
(cd "$elsewhere" && "$dungeon/dungeon" --screenshot "$scratch/dungeon.png") || fail "dungeon --screenshot exited with $?"
"$build/tests/package/kv-check-screenshot" "$scratch/dungeon.png" 10 20 b4a0dc 300 || fail "dungeon's screenshot"
out="$(cd "$elsewhere" && "$dungeon/dungeon" --screenshot "$scratch/no-such-folder/dungeon.png" 2>&1)" \
    && fail "dungeon wrote a screenshot into a missing folder"
grep -qF "dungeon: the screenshot $scratch/no-such-folder/dungeon.png was not written" <<<"$out" \
    || fail "dungeon's failed screenshot said: $out"
grep -qF "the folder $scratch/no-such-folder does not exist" "$elsewhere/dungeon.log" \
    || { cat "$elsewhere/dungeon.log" >&2; fail "dungeon.log does not say why the screenshot failed"; }
out="$(cd "$elsewhere" && DISPLAY= "$dungeon/dungeon" --screenshot "$scratch/none.png" 2>&1)" \
    && fail "dungeon without a display exited 0"
grep -q "^dungeon: no window" <<<"$out" || fail "dungeon without a display said: $out"
# Its second mode draws every cell from the build's tileset of code page 437, where one was made.
tileset="$build/run/kv-tileset-8x16.png"
if [ -f "$tileset" ]; then
    (cd "$elsewhere" && "$dungeon/dungeon" --tileset "$tileset" --screenshot "$scratch/dungeon-tileset.png") \
        || fail "dungeon --tileset exited with $?"
fi
(cd "$elsewhere" && "$dungeon/dungeon" 20) || fail "dungeon exited with $?"
grep -q "^dungeon: 20 frames" "$elsewhere/dungeon.log" || { cat "$elsewhere/dungeon.log" >&2; fail "dungeon's log"; }
echo "dungeon: its screenshot shows what the toolkit draws"

# Each example records a short run in its window and replays it without one,
# every frame matched (bricks records one round).
for name in spark catch bricks dungeon; do
    dir="$scratch/examples/$name"
    (cd "$dir" && "./$name" --record "$name.kvrec" 40) || fail "$name --record exited with $?"
    out="$(cd "$dir" && DISPLAY= "./$name" --replay "$name.kvrec" --headless 40 2>&1)" \
        || fail "$name --replay exited with $?: $out"
    last="$(tail -n 1 <<<"$out")"
    grep -qx "replay: [0-9]* frames, all matched" <<<"$last" || fail "$name's replay ended with: $out"
    echo "$name: $last"
done
