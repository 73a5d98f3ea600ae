# The two commands of the README: `make play` and `make test`.
# Both install what a fresh Debian 12 machine is missing, configure, build, and then
# run the game or the whole test suite.

BUILD ?= build
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: play test build deps bench screenshots docs clean

play: build
	cd $(BUILD)/run && ./kavrin

test: build
	scripts/run-tests.sh $(BUILD)

bench: build
	scripts/with-display.sh $(BUILD)/bench/kv-bench

screenshots: build
	scripts/with-display.sh scripts/screenshots.sh $(BUILD)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

# The API reference from the engine headers' comments, with Doxygen.
docs:
	@scripts/install-deps.sh docs
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) --target docs
	@echo "API reference: $(BUILD)/docs/html/index.html"

deps:
	@scripts/install-deps.sh

clean:
	rm -rf $(BUILD)
