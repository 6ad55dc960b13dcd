# Set-up, build and test in one place. `make test` installs what is missing
# (as root, through apt-get), builds from scratch and runs every test, runs
# the fuzz targets for a short fixed time, then runs the suite again under
# the address and undefined-behaviour sanitizers.

BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 8
CMAKE_FLAGS ?=
PREFIX     ?= /usr/local
NINJA := ninja

# Debian packages; see the README for why each. What builds the programs
# (all `make install` needs), and what the tests, the benchmarks, the
# terminal matrix and the fuzzers need besides.
PROGRAM_PACKAGES := cmake ninja-build g++ pkg-config libpng-dev zlib1g-dev console-data \
                    libncurses-dev libssl-dev
TEST_PACKAGES := clang libclang-rt-14-dev libgtest-dev libgmock-dev libbenchmark-dev libvterm-dev \
                 tmux ansilove python3 nlohmann-json3-dev \
                 xvfb x11-apps xdotool xfonts-base fonts-dejavu-core \
                 xterm rxvt-unicode xfce4-terminal kitty alacritty
PACKAGES := $(PROGRAM_PACKAGES) $(TEST_PACKAGES)
INSTALL_BUILD ?= build-install

.PHONY: all deps program-deps install-packages configure build test test-fast matrix fuzz fuzz-build fuzz-long bench keyview enlist prism install clean

all: build

deps:
	@$(MAKE) --no-print-directory install-packages WANTED="$(PACKAGES)"

program-deps:
	@$(MAKE) --no-print-directory install-packages WANTED="$(PROGRAM_PACKAGES)"

install-packages:
	@missing=""; for p in $(WANTED); do \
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
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
	$(MAKE) --no-print-directory build
	cd $(BUILD) && ctest --output-on-failure --timeout 300
	$(MAKE) --no-print-directory fuzz
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=ON >/dev/null
	$(NINJA) -C $(ASAN_BUILD) console_tests formkit_tests sauce_tests prism_tests enlist_tests art_tests e2e_tests
	cd $(ASAN_BUILD) && ctest --output-on-failure --timeout 600 -LE e2e
	@cat $(BUILD)/terminal_matrix.txt 2>/dev/null || echo "terminal matrix: no results"

# The programs in five terminal emulators under Xvfb; screenshots kept in
# $(BUILD)/matrix-shots.
matrix: build
	python3 tests/matrix/terminal_matrix.py --keyview $(BUILD)/tools/keyview \
	  --enlist $(BUILD)/enlist/enlist --keep $(BUILD)/matrix-shots \
	  --report $(BUILD)/terminal_matrix.txt

# The libFuzzer targets under tests/fuzz/, built with clang into FUZZ_BUILD.
fuzz-build: deps
	CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFUZZ=ON >/dev/null
	$(NINJA) -C $(FUZZ_BUILD) fuzzers

# The short run: every fuzz target for FUZZ_SECONDS, printing each one's
# rate, coverage and features.
fuzz: fuzz-build
	@sh tests/fuzz/run.sh $(FUZZ_BUILD) -max_total_time=$(FUZZ_SECONDS)

# The long run: every target for an hour, or FUZZ_RUNS inputs each
# (make fuzz-long FUZZ_RUNS=10000000); FUZZ_TARGETS="a_fuzz b_fuzz" picks some.
fuzz-long: fuzz-build
	@sh tests/fuzz/run.sh $(FUZZ_BUILD) $(if $(FUZZ_RUNS),-runs=$(FUZZ_RUNS),-max_total_time=3600)

# Incremental: build and run the suite once, no sanitizers.
test-fast: build
	cd $(BUILD) && ctest --output-on-failure

bench: build
	$(BUILD)/bench/terminal_writer_bench
	$(BUILD)/bench/intro_output
	$(BUILD)/bench/memo_bench
	$(BUILD)/bench/long_names_bench
	$(BUILD)/bench/batch_json_bench
	$(BUILD)/bench/batch_art_bench
	$(BUILD)/bench/batch_set_bench
	$(BUILD)/bench/art_bench

keyview: build
	$(BUILD)/tools/keyview

enlist: build
	$(BUILD)/enlist/enlist

# prism works on the current directory: it starts in a copy of samples/ so
# that what the user changes there leaves the repository's files alone.
prism: build
	mkdir -p $(BUILD)/samples && cp -rn samples/. $(BUILD)/samples/
	cd $(BUILD)/samples && ../prism/prism

# Both programs, prism.INI beside prism (an existing one is kept) and the
# manual pages, under PREFIX (and DESTDIR for packaging): a build of the
# programs alone, which needs only PROGRAM_PACKAGES.
install: program-deps
	cmake -S . -B $(INSTALL_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPROGRAMS_ONLY=ON $(CMAKE_FLAGS) >/dev/null
	$(NINJA) -C $(INSTALL_BUILD)
	DESTDIR=$(DESTDIR) cmake --install $(INSTALL_BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(INSTALL_BUILD)
