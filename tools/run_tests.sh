#!/usr/bin/env bash
# Runs the native suite (sanitizers on), every demo scenario natively (each
# checks what it prints against its own expected lines), the Wine suites and,
# given a fuzz build, each fuzz target's kept corpus and a short run of it
# (FUZZ_TEST_SECONDS each), then prints one summary line per runner and a
# total.
set -uo pipefail
native=${1:?native build folder}
win32=${2:?win32 build folder}
fuzz=${3:-}
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

"$native/tests/panel_tests" 2>&1 | tee "$logs/native.log"
native_status=${PIPESTATUS[0]}

# The live window in an X server of its own (says so when none starts).
tools/run_window_tests.sh "$native" 2>&1 | tee "$logs/window.log"
window_status=${PIPESTATUS[0]}

# A demo passes when it has expected lines ('>') and prints exactly them.
demo_passed=0
demo_failed=0
for scenario in demo/*.scenario; do
  if ! grep -q '^>' "$scenario"; then
    echo "$scenario: no expected lines"
  elif "$native/bench/panelbench" run "$scenario" --module-dir "$native/modules" >/dev/null; then
    demo_passed=$((demo_passed + 1))
    continue
  fi
  demo_failed=$((demo_failed + 1))
done

tools/run_wine_tests.sh "$win32" 2>&1 | tee "$logs/wine.log"
wine_status=${PIPESTATUS[0]}

fuzz_status=0
if [ -n "$fuzz" ]; then
  FUZZ_SPARE_OPEN=1 tools/run_fuzz.sh "$fuzz" "${FUZZ_TEST_SECONDS:-5}" 2>&1 | tee "$logs/fuzz.log"
  fuzz_status=${PIPESTATUS[0]}
fi

count() {  # log, word: sums "[  PASSED  ] N tests" (FAILED, SKIPPED) lines
  grep -E "^\[ +$2 +\] [0-9]+ tests?[.,]" "$1" | awk '{s += $4} END {print s + 0}'
}
total_passed=0
total_failed=0
for run in native wine; do
  passed=$(count "$logs/$run.log" PASSED)
  failed=$(count "$logs/$run.log" FAILED)
  skipped=$(count "$logs/$run.log" SKIPPED)
  status_var="${run}_status"
  if [ "${!status_var}" -ne 0 ] && [ "$failed" -eq 0 ]; then failed=1; fi
  echo "$run: $passed passed, $failed failed, $skipped skipped"
  total_passed=$((total_passed + passed))
  total_failed=$((total_failed + failed))
done
# The window runner's own summary line: "window: N passed, N failed, N skipped".
window_field() {
  sed -nE "s/^window: ([0-9]+) passed, ([0-9]+) failed, ([0-9]+) skipped$/\\$1/p" "$logs/window.log"
}
window_passed=$(window_field 1)
window_failed=$(window_field 2)
window_skipped=$(window_field 3)
window_passed=${window_passed:-0}
window_failed=${window_failed:-0}
if [ "$window_status" -ne 0 ] && [ "$window_failed" -eq 0 ]; then window_failed=1; fi
grep -E '^window: the live' "$logs/window.log"
echo "window: $window_passed passed, $window_failed failed, ${window_skipped:-0} skipped"
total_passed=$((total_passed + window_passed))
total_failed=$((total_failed + window_failed))
echo "demos: $demo_passed passed, $demo_failed failed, 0 skipped"
total_passed=$((total_passed + demo_passed))
total_failed=$((total_failed + demo_failed))
if [ -n "$fuzz" ]; then
  fuzz_passed=$(sed -nE 's/^fuzz: ([0-9]+) passed, ([0-9]+) failed$/\1/p' "$logs/fuzz.log")
  fuzz_failed=$(sed -nE 's/^fuzz: ([0-9]+) passed, ([0-9]+) failed$/\2/p' "$logs/fuzz.log")
  fuzz_passed=${fuzz_passed:-0}
  fuzz_failed=${fuzz_failed:-0}
  if [ "$fuzz_status" -ne 0 ] && [ "$fuzz_failed" -eq 0 ]; then fuzz_failed=1; fi
  echo "fuzz: $fuzz_passed passed, $fuzz_failed failed"
  total_passed=$((total_passed + fuzz_passed))
  total_failed=$((total_failed + fuzz_failed))
fi
echo "total: $total_passed passed, $total_failed failed"
[ "$native_status" -eq 0 ] && [ "$window_status" -eq 0 ] && [ "$demo_failed" -eq 0 ] && [ "$wine_status" -eq 0 ] &&
  [ "$fuzz_status" -eq 0 ]
