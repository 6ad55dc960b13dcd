# Set-up, build and test in one place. `make test` installs what is missing
# (as root, through apt-get), builds from scratch and runs every test, then
# runs the suite again under the address and undefined-behaviour sanitizers.

BUILD      ?= build
ASAN_BUILD ?= build-asan
CMAKE_FLAGS ?=
NINJA := ninja

# Debian packages the build and the tests need; see the README for why each.
PACKAGES := cmake ninja-build g++ clang pkg-config libgtest-dev libgmock-dev \
            libbenchmark-dev libvterm-dev libpng-dev zlib1g-dev console-data tmux

.PHONY: all deps configure build test test-fast bench keyview clean

all: build

deps:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  if [ "$$(id -u)" != 0 ]; then echo "Run as root or install:$$missing" >&2; exit 1; fi; \
	  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing >/dev/null; \
	fi

configure: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null

build: configure
	$(NINJA) -C $(BUILD)

test: deps
	rm -rf $(BUILD) $(ASAN_BUILD)
	$(MAKE) --no-print-directory build
	cd $(BUILD) && ctest --output-on-failure --timeout 300
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=ON >/dev/null
	$(NINJA) -C $(ASAN_BUILD)
	cd $(ASAN_BUILD) && ctest --output-on-failure --timeout 600 -LE e2e

# Incremental: build and run the suite once, no sanitizers.
test-fast: build
	cd $(BUILD) && ctest --output-on-failure

bench: build
	$(BUILD)/bench/terminal_writer_bench

keyview: build
	$(BUILD)/tools/keyview

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
