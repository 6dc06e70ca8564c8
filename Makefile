# Thin wrapper around the CMake presets; see README.md.
.PHONY: all deps test-deps run test fuzz package windows screenshots bench clean-root buildd clean

# How long make fuzz runs the fuzzer, in seconds.
FUZZ_SECONDS ?= 300

all: run

# The Debian release clean-root tries the two commands on.
RELEASE ?= trixie
# The architecture of clean-root's root, such as i386: the machine's own when not given.
ARCH ?=
# Non-empty: clean-root runs make windows instead of make run and make test.
WINDOWS ?=

deps:
	@sh scripts/install-deps.sh run

test-deps:
	@sh scripts/install-deps.sh run test

run: deps
	cmake --preset dev
	cmake --build --preset dev
	./build/dev/main_window/qem-zerudazer

test: test-deps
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

fuzz: test-deps
	cmake --preset fuzz
	cmake --build --preset fuzz
	FUZZ_SECONDS=$(FUZZ_SECONDS) ctest --preset fuzz --timeout $$(($(FUZZ_SECONDS) + 600))

# The Debian source and binary packages, built by dpkg-buildpackage into build/package/.
package: test-deps
	sh scripts/build-package.sh . build/package

# The program for 64-bit Windows, tested under Wine: the zip and installer in build/windows/.
windows:
	sh scripts/build-windows.sh

# A picture of each window under Xvfb, into docs/.
screenshots: test-deps
	cmake --preset test
	cmake --build --preset test --target screenshots

# With Qt for Windows built (make windows), the Windows build is measured under Wine too.
bench: test-deps
	cmake --preset bench
	cmake --build --preset bench
	sh tools/bench/build-windows.sh
	sh tools/bench/run.sh build/bench build/bench-windows

# make run and make test in a fresh root of a Debian release, as a user with sudo; ARCH=i386
# makes a root of that architecture, WINDOWS=1 runs make windows there instead.
clean-root:
	CLEAN_ROOT_ARCH=$(ARCH) CLEAN_ROOT_WINDOWS=$(WINDOWS) sh scripts/clean-root.sh $(RELEASE)

# The source package built with its tests as Debian's buildds build it, in fresh roots of each
# release and architecture named (RELEASE[/ARCH][+nocheck]), one line of result a build.
BUILDD ?= bookworm trixie sid sid/i386 sid+nocheck
buildd:
	sh scripts/buildd.sh $(BUILDD)

# A killed clean-root run can leave the host's /dev and others mounted under build/: they are
# let go first, and the removal never leaves build's own file system.
clean:
	@grep -o " $(CURDIR)/build/[^ ]*" /proc/mounts | sort -r | xargs -r -n 1 umount -l || true
	rm -rf --one-file-system build
