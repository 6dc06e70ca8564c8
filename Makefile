# Thin wrapper around the CMake presets; see README.md.
.PHONY: all deps run test package screenshots bench clean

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

package: deps
	cmake --preset package
	cmake --build --preset package
	cpack --preset package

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
