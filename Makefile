# The two commands of the README. Everything else lives in CMake.
BUILD ?= build
PRESET ?= dev
JOBS ?= $(shell nproc)
PORT ?= 8765
# Extra options for the game, e.g. make play ARGS="--scene Play1"
ARGS ?=

ARM_BUILD ?= build-arm64

SHOTS ?= shots

.PHONY: play test build deps clean bench fuzz test-arm64 shots

deps:
	@tools/install-deps

build: deps
	cmake --preset $(PRESET) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

# Starts the maker's development server on loopback, plays, and stops the server again.
play: build
	@tools/play.sh $(BUILD) $(PORT) $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The whole suite cross-built for 64-bit ARM and run under qemu-user, plus a picture comparison of every
# scene against the host build.
test-arm64: build
	@tools/install-deps arm64
	cmake --preset arm64 -DHOST_GAME=$(CURDIR)/$(BUILD)/game >/dev/null
	cmake --build $(ARM_BUILD) -j $(JOBS)
	cd $(ARM_BUILD) && ctest --output-on-failure -j $(JOBS)

# A contact sheet per scene (every stage of every level, played by its script) in $(SHOTS)/, and the
# README's sheets at half size in docs/shots/.
shots: build
	@python3 tools/shots.py --game $(BUILD)/game --out $(SHOTS) --readme docs/shots

bench: build
	@for b in $(BUILD)/bench/*_bench; do echo "== $$b"; $$b; done

clean:
	rm -rf $(BUILD) $(ARM_BUILD)
