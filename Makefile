# The two commands: `make demo` and `make test`. Both set up what they need.
# `make fuzz` fuzzes every reader for FUZZ_SECONDS each, then runs the soak.
# `make fly` opens the sample tanker panel in live windows, ready for take-off.
# `make flightgear-protocols` puts the FlightGear protocol files where FlightGear
# finds them (FG_ROOT/Protocol), for `panelbench fly PANEL.cfg --flightgear`.
.PHONY: all setup native release release-for-test win32 fuzz-build dist test demo fuzz benchmark profile fly flightgear-protocols format clean

FUZZ_SECONDS ?= 60
# FlightGear's data folder, as Debian's flightgear-data installs it.
FG_ROOT ?= /usr/share/games/flightgear
# Each target's short run in `make test`.
FUZZ_TEST_SECONDS ?= 5
# Frames counted by `make profile` and `make benchmark`.
PROFILE_FRAMES ?= 200

all: native win32 dist

setup:
	@tools/setup.sh

native: setup
	@cmake --preset native >/dev/null
	@cmake --build --preset native

release: setup
	@cmake --preset native-release >/dev/null
	@cmake --build --preset native-release

# What `make test` takes from the optimised build: the long runs, and the
# bench and its benchmarks so that the optimiser's warnings still stop it
# (its copy of the unit tests is left out: the other builds run them).
release-for-test: setup
	@cmake --preset native-release >/dev/null
	@cmake --build --preset native-release --target long_run_tests panelbench frame_benchmark frame_profile render_benchmark

win32: setup
	@cmake --preset win32 >/dev/null
	@cmake --build --preset win32

fuzz-build: setup
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz

# The files a user drops into the simulator's gauges folder.
dist: win32
	@tools/make_dist.sh build/win32 dist

# The long runs (a million frames) come from the optimised build.
test: native release-for-test win32 dist fuzz-build
	@FUZZ_TEST_SECONDS=$(FUZZ_TEST_SECONDS) tools/run_tests.sh build/native build/win32 build/fuzz build/native-release

fuzz: fuzz-build
	@tools/run_fuzz.sh build/fuzz $(FUZZ_SECONDS) --soak

demo: release win32 dist
	@tools/demo.sh build/native-release build/win32

fly: release
	@build/native-release/bench/panelbench fly panels/Tarnel/panel.cfg --aircraft ready-for-takeoff

flightgear-protocols:
	@if [ ! -d "$(FG_ROOT)/Protocol" ]; then \
	  echo "make flightgear-protocols: no folder $(FG_ROOT)/Protocol: install FlightGear or set FG_ROOT" >&2; \
	  exit 1; \
	fi
	@cp tools/flightgear/panelbench-state.xml tools/flightgear/panelbench-controls.xml "$(FG_ROOT)/Protocol/"
	@echo "installed panelbench-state.xml and panelbench-controls.xml into $(FG_ROOT)/Protocol"

# The figures, one program after another (docs/performance.md): time per
# placed gauge and peak memory, the main window's drawing rate, instructions a
# frame (callgrind), and the memory of a million frames.
benchmark: release
	@build/native-release/bench/frame_benchmark --benchmark_counters_tabular=true
	@build/native-release/bench/render_benchmark --benchmark_counters_tabular=true
	@tools/profile.sh build/native-release $(PROFILE_FRAMES)
	@build/native-release/tests/long_run_tests --gtest_brief=1

# Instructions a frame over PROFILE_FRAMES frames under callgrind, and where
# they go; callgrind's files stay in build/native-release/profile/.
profile: release
	@tools/profile.sh build/native-release $(PROFILE_FRAMES) --functions

# Tables stay as written between "// clang-format off" and "// clang-format on".
format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build dist
