#!/usr/bin/env bash
# Instructions a frame, counted by callgrind over a fixed number of frames
# (bench/frame_profile.cpp): the full panel still and with the aircraft
# flying (per frame and per placed gauge), the two text gauges alone, and,
# with --functions, where the still full panel's instructions go.
#   tools/profile.sh BUILD [FRAMES] [--functions]
set -euo pipefail
build=${1:?build folder (optimised: build/native-release)}
frames=${2:-200}
functions=${3:-}
program="$build/bench/frame_profile"
out="$build/profile"
mkdir -p "$out"

# Runs one panel under callgrind; prints its total instructions and the
# placements, and leaves callgrind's file as $out/<name>.callgrind.
count() {  # name panel
  local file="$out/$1.callgrind" placed
  placed=$(valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$file" \
    "$program" "$frames" "$2" 2>/dev/null | sed -nE 's/^placed ([0-9]+) frames.*/\1/p')
  local total
  total=$(callgrind_annotate "$file" 2>/dev/null | sed -nE 's/^ *([0-9,]+) .*PROGRAM TOTALS.*/\1/p' | tr -d ,)
  echo "${total:-0} ${placed:-0}"
}

report() {  # label name panel; leaves the frame's instructions in $per_frame
  read -r total placed < <(count "$2" "$3")
  per_frame=$((total / frames))
  if [ "$placed" -gt 1 ]; then
    echo "$1: $per_frame instructions a frame, $((per_frame / placed)) per placed gauge ($placed placements)"
  else
    echo "$1: $per_frame instructions a frame"
  fi
}

echo "instructions, callgrind over $frames frames:"
report "  full panel, still" full still
full=$per_frame full_placed=$placed
report "  full panel, flying" flying flying
report "  DEBUG alone, values unchanged" debug tarnel/DEBUG
text=$per_frame
report "  ALT_ALERT alone, values unchanged" alt_alert tarnel/ALT_ALERT
text=$((text + per_frame))
echo "  full panel, still, without the two text gauges: $(((full - text) / (full_placed - 2))) per placed gauge"

if [ "$functions" = --functions ]; then
  echo "where the still full panel's instructions go (self, then inclusive):"
  callgrind_annotate "$out/full.callgrind" 2>/dev/null | sed -n '/file:function/,$p' | sed -n '2,26p'
  callgrind_annotate --inclusive=yes "$out/full.callgrind" 2>/dev/null |
    sed -n '/file:function/,$p' | sed -n '2,26p'
  echo "(callgrind's files: $out/*.callgrind)"
fi
