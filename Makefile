# The two commands of the README: `make play` and `make test`.
# Both install what a fresh Debian 12 machine is missing, configure, build, and then
# run the game or the whole test suite.

BUILD ?= build
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

# Seconds each fuzz target runs under `make fuzz`.
FUZZ_SECONDS ?= 180

.PHONY: play test build deps bench screenshots fuzz clean

play: build
	cd $(BUILD)/run && ./kavrin

test: build
	scripts/run-tests.sh $(BUILD)

bench: build
	scripts/with-display.sh $(BUILD)/bench/kv-bench

screenshots: build
	scripts/with-display.sh scripts/screenshots.sh $(BUILD)

fuzz: deps
	scripts/fuzz.sh $(FUZZ_SECONDS)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

deps:
	@scripts/install-deps.sh

clean:
	rm -rf $(BUILD)
