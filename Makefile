# The two commands of the README. Everything else lives in CMake.
BUILD ?= build
PRESET ?= dev
JOBS ?= $(shell nproc)
PORT ?= 8765
# Extra options for the game, e.g. make play ARGS="--scene Play1"
ARGS ?=

ARM_BUILD ?= build-arm64

SHOTS ?= shots
PACKAGE_BUILD ?= build-package

.PHONY: play test build deps clean bench fuzz test-arm64 shots package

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

# The Debian package (docs/packaging.md): a release build (optimised, warnings as errors, Debian's
# hardening flags, no development server, no tests) packed as $(PACKAGE_BUILD)/quillamere_VERSION_ARCH.deb,
# with the store screenshots its metainfo names in $(PACKAGE_BUILD)/screenshots/. dpkg-buildflags' -g and
# -O2 are left out: the package is stripped and the release's own optimisation holds.
buildflags = $(filter-out -g -O2,$(shell DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get $(1)))
package: deps
	cmake --preset package -B $(PACKAGE_BUILD) -DCMAKE_C_FLAGS="$(call buildflags,CFLAGS) $(call buildflags,CPPFLAGS)" \
	  -DCMAKE_CXX_FLAGS="$(call buildflags,CXXFLAGS) $(call buildflags,CPPFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$(call buildflags,LDFLAGS)" >/dev/null
	cmake --build $(PACKAGE_BUILD) -j $(JOBS)
	tools/package/make-deb $(PACKAGE_BUILD) $(PACKAGE_BUILD)
	python3 tools/package/screenshots.py $(PACKAGE_BUILD)

bench: build
	@for b in $(BUILD)/bench/*_bench; do echo "== $$b"; $$b; done

clean:
	rm -rf $(BUILD) $(ARM_BUILD) $(PACKAGE_BUILD)
