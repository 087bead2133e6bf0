# Pelta 2D: `make run` builds and starts the window, `make test` builds and runs every
# test, `make bench` runs the benchmarks, `make sanitize` and `make tsan` the sanitizer
# builds' tests. Each one installs what is missing first.
# `make install` installs the programs, menu entry, icons and manual under PREFIX
# (/usr/local; DESTDIR is honoured), `make package` builds the Debian package
# pelta2d_<version>_<arch>.deb in this folder.

BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
PREFIX ?= /usr/local

.PHONY: all deps configure build run test bench install package sanitize tsan format clean

all: build

deps:
	@scripts/install-deps

$(BUILD_DIR)/build.ninja:
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)

configure: deps $(BUILD_DIR)/build.ninja

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/src/pelta2d

test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: build
	$(BUILD_DIR)/bench/pelta_bench --benchmark_counters_tabular=true

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix $(PREFIX)

package: build
	rm -f $(BUILD_DIR)/pelta2d_*.deb pelta2d_*.deb
	cd $(BUILD_DIR) && cpack -G DEB
	cp $(BUILD_DIR)/pelta2d_*.deb .

# The sanitizer builds, each in its own folder with only what its run needs (no
# benchmarks, screenshot tool or package), at -O1 (the Sanitize build type).
# AddressSanitizer and UndefinedBehaviorSanitizer: the programs and every test of them.
sanitize: deps
	cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Sanitize -DPELTA_SANITIZE=address
	cmake --build build-asan -j $(JOBS)
	cd build-asan && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# ThreadSanitizer: the widget tests, whose windows draw on the render worker's thread.
tsan: deps
	cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Sanitize -DPELTA_SANITIZE=thread
	cmake --build build-tsan -j $(JOBS) --target pelta_ui_tests
	cd build-tsan && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

format:
	find src tests bench -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD_DIR) build-asan build-tsan pelta2d_*.deb
