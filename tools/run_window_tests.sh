#!/usr/bin/env bash
# Runs the live window's tests (BUILD/tests/window_tests) in an X server of
# their own, started by xvfb-run at 1600 x 1200 in 24-bit colour (-noreset:
# by default the server resets when its last client leaves, and a test that
# connects in that moment finds no server), and prints
# "window: N passed, N failed, N skipped". Where no X server can be started
# it says so and why, runs nothing and counts nothing.
set -uo pipefail
build=${1:?native build folder}
shift
log=$(mktemp)
trap 'rm -f "$log"' EXIT

reason=""
if ! command -v xvfb-run >/dev/null || ! command -v Xvfb >/dev/null; then
  reason="Xvfb is not installed (tools/setup.sh installs xvfb)"
elif ! command -v xdotool >/dev/null; then
  reason="xdotool is not installed (tools/setup.sh installs it)"
elif ! xvfb-run -a -s "-screen 0 1600x1200x24" true 2>"$log"; then
  reason="Xvfb did not start: $(tr '\n' ' ' <"$log")"
fi
if [ -n "$reason" ]; then
  echo "window: the live window's tests did not run: no X server could be started ($reason)"
  echo "window: 0 passed, 0 failed, 0 skipped"
  exit 0
fi

xvfb-run -a -s "-screen 0 1600x1200x24 -nolisten tcp -noreset" "$build/tests/window_tests" "$@" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
count() {  # "[  PASSED  ] N tests" (FAILED, SKIPPED)
  grep -E "^\[ +$1 +\] [0-9]+ tests?[.,]" "$log" | awk '{s += $4} END {print s + 0}'
}
passed=$(count PASSED)
failed=$(count FAILED)
if [ "$status" -ne 0 ] && [ "$failed" -eq 0 ]; then failed=1; fi
echo "window: $passed passed, $failed failed, $(count SKIPPED) skipped"
[ "$status" -eq 0 ]
