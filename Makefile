# The two commands: `make demo` and `make test`. Both set up what they need.
# `make fuzz` fuzzes every reader for FUZZ_SECONDS each, then runs the soak.
# `make fly` opens the sample tanker panel in live windows, ready for take-off.
.PHONY: all setup native release win32 fuzz-build dist test demo fuzz benchmark fly format clean

FUZZ_SECONDS ?= 60
# Each target's short run in `make test`.
FUZZ_TEST_SECONDS ?= 5

all: native win32 dist

setup:
	@tools/setup.sh

native: setup
	@cmake --preset native >/dev/null
	@cmake --build --preset native

release: setup
	@cmake --preset native-release >/dev/null
	@cmake --build --preset native-release

win32: setup
	@cmake --preset win32 >/dev/null
	@cmake --build --preset win32

fuzz-build: setup
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz

# The files a user drops into the simulator's gauges folder.
dist: win32
	@tools/make_dist.sh build/win32 dist

test: native win32 dist fuzz-build
	@FUZZ_TEST_SECONDS=$(FUZZ_TEST_SECONDS) tools/run_tests.sh build/native build/win32 build/fuzz

fuzz: fuzz-build
	@tools/run_fuzz.sh build/fuzz $(FUZZ_SECONDS) --soak

demo: release win32 dist
	@tools/demo.sh build/native-release build/win32

fly: release
	@build/native-release/bench/panelbench fly panels/Tarnel/panel.cfg --aircraft ready-for-takeoff

benchmark: release
	@build/native-release/bench/frame_benchmark --benchmark_counters_tabular=true
	@build/native-release/bench/render_benchmark --benchmark_counters_tabular=true

# Tables stay as written between "// clang-format off" and "// clang-format on".
format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build dist
