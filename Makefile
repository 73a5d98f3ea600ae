# The two commands of the README: `make play` and `make test`.
# Both install what a fresh Debian 12 machine is missing, configure, build, and then
# run the game or the whole test suite. `make play` builds only the game and its
# run-time files, so that nothing in the tests can stop a player.

BUILD ?= build
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
SFML3_BUILD ?= build-sfml3
# Seconds each fuzz target runs under `make fuzz`.
FUZZ_SECONDS ?= 180

.PHONY: play test test-windows windows-zip test-sfml3 build game deps deb bench screenshots docs fuzz check-format clean \
	web serve-web test-web

# The game needs a screen to open its window on: without one, say so before
# building anything. (`make test` brings a virtual screen of its own.)
ifneq ($(filter play,$(or $(MAKECMDGOALS),play)),)
ifeq ($(strip $(DISPLAY)),)
$(error make play needs a display, and DISPLAY is not set: run it in a desktop session (or over ssh -X))
endif
endif

play: game
	$(BUILD)/run/kavrin

test: build
	scripts/run-tests.sh $(BUILD)

# The Debian package of the game, in $(BUILD)/packages/.
deb: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target deb

# The engine, the game and the tests cross-built for Windows in build-windows/, the
# tests run under Wine (scripts/test-windows.sh); among them, the recording of a whole
# game won that `make test` left in $(BUILD) is replayed there.
test-windows:
	JOBS=$(JOBS) NATIVE_BUILD=$(abspath $(BUILD)) scripts/test-windows.sh build-windows

# The game for Windows players: build-windows/kavrin-<version>-windows.zip.
windows-zip:
	JOBS=$(JOBS) scripts/test-windows.sh --zip-only build-windows

# The suite against SFML 3: an installed one, or Debian testing's in a chroot made for it
# under ~/.cache/kavrin/ (scripts/test-sfml3.sh installs what it needs).
test-sfml3:
	JOBS=$(JOBS) scripts/test-sfml3.sh $(SFML3_BUILD)

# The browser build: $(WEB_BUILD)/kavrin/ holds index.html, kavrin.js, kavrin.wasm and
# kavrin.data, a page that plays the game from any static web server; the examples'
# pages lie beside it. Made with Debian's emscripten only; the Ogg Vorbis decoder is built
# from Debian's tarballs into ~/.cache/kavrin/web/ (scripts/web/build-deps.sh).
WEB_BUILD ?= build-web
WEB_PORT ?= 8000
# Emscripten runs its JavaScript tools with whatever node is first on the PATH; the
# acorn modules they need are Debian's.
export NODE_PATH := $(if $(NODE_PATH),$(NODE_PATH):,)/usr/share/nodejs

# kv for the browser is installed in $(WEB_BUILD)/kv-prefix, and the examples are
# built against it as any game would be, each a page in $(WEB_BUILD)/examples/<name>/;
# $(WEB_BUILD)/index.html lists them all.
web:
	@scripts/install-deps.sh web
	@JOBS=$(JOBS) scripts/web/build-deps.sh >/dev/null
	@test -f $(WEB_BUILD)/CMakeCache.txt || emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(WEB_BUILD) -j $(JOBS) --target kavrin
	cmake --install $(WEB_BUILD) --prefix $(abspath $(WEB_BUILD))/kv-prefix >/dev/null
	@test -f $(WEB_BUILD)/examples/CMakeCache.txt || emcmake cmake -S examples -B $(WEB_BUILD)/examples \
	  -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH=$(abspath $(WEB_BUILD))/kv-prefix
	cmake --build $(WEB_BUILD)/examples -j $(JOBS)
	@echo "The pages: $(WEB_BUILD)/kavrin/index.html and $(WEB_BUILD)/examples/*/index.html," \
	  "listed in $(WEB_BUILD)/index.html (make serve-web shows them on http://127.0.0.1:$(WEB_PORT)/)"

# Serves the pages on this machine only: the list of them at /, the game at /kavrin/.
serve-web: web
	@echo "Open http://127.0.0.1:$(WEB_PORT)/ (Ctrl+C stops the server)"
	/usr/bin/python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory $(WEB_BUILD)

# The page in headless Chromium: its start screen, level 1, the desktop's recording of a
# whole game won replayed frame for frame, a missing file named on the page; and each
# example's page drawn and answering its keys or the pointer.
test-web: web
	/usr/bin/python3 tests/web/test_web.py --page $(WEB_BUILD)/kavrin --examples $(WEB_BUILD)/examples \
	  --desktop $(BUILD)

bench: build
	scripts/with-display.sh $(BUILD)/bench/kv-bench
	if [ -x $(BUILD)/bench/kv-tcod-bench ]; then \
	  scripts/with-display.sh $(BUILD)/bench/kv-tcod-bench $(BUILD)/run/kv-font.ttf; \
	else echo "kv-tcod-bench not built (no libtcod-dev): libtcod's side left out"; fi

screenshots: build
	scripts/with-display.sh scripts/screenshots.sh $(BUILD)

fuzz:
	@scripts/install-deps.sh fuzz
	scripts/fuzz.sh $(FUZZ_SECONDS)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# The game, the sound synthesiser and every run-time file the game reads.
game: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target kavrin

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

# The API reference from the engine headers' comments, with Doxygen.
docs:
	@scripts/install-deps.sh docs
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) --target docs
	@echo "API reference: $(BUILD)/docs/html/index.html"

# Every C++ file as clang-format makes it (CI runs this first).
check-format:
	scripts/check-format.sh

# The Debian packages a target needs; `make test` and `make deb` also check the
# Debian package, with lintian; `make test` also compares the console with libtcod
# and draws the examples' tileset with FreeType.
DEPS_GROUPS ?=
test: DEPS_GROUPS = package libtcod tileset
deb: DEPS_GROUPS = package
bench: DEPS_GROUPS = libtcod
deps:
	@scripts/install-deps.sh $(DEPS_GROUPS)

clean:
	rm -rf $(BUILD)
