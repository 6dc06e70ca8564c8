# Thin wrapper around the CMake presets; see README.md.
.PHONY: all deps run test fuzz package screenshots bench clean

# How long make fuzz runs the fuzzer, in seconds.
FUZZ_SECONDS ?= 300

all: run

deps:
	@sh scripts/install-deps.sh

run: deps
	cmake --preset dev
	cmake --build --preset dev
	./build/dev/main_window/qem-zerudazer

test: deps
	cmake --preset test
	cmake --build --preset test
	ctest --preset test
	cmake --preset asan
	cmake --build --preset asan
	ctest --preset asan
	ctest --preset soak
	cmake --preset fuzz
	cmake --build --preset fuzz
	ctest --preset fuzz

fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz
	FUZZ_SECONDS=$(FUZZ_SECONDS) ctest --preset fuzz --timeout $$(($(FUZZ_SECONDS) + 600))

# The Debian source and binary packages, built by dpkg-buildpackage into build/package/.
package: deps
	sh scripts/build-package.sh . build/package

# A picture of each window under Xvfb, into docs/.
screenshots: deps
	cmake --preset dev
	cmake --build --preset dev --target screenshots

bench: deps
	cmake --preset bench
	cmake --build --preset bench
	sh bench/run.sh build/bench

clean:
	rm -rf build
