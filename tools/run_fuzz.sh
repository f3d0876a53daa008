#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build: first it replays the kept corpus
# (fuzz/corpus/<target>/, every crash input ever found among it), then fuzzes
# for SECONDS from that corpus, the target's seeds from the project's own
# files and what earlier runs found (BUILD/corpus/<target>/). New crash inputs
# land in BUILD/crashes/<target>/. A crash input whose fault is not mended
# yet waits in fuzz/open/<target>/ (moved into the kept corpus with its
# mend); with FUZZ_SPARE_OPEN=1 (the short runs of `make test`) such a target
# is named and not fuzzed, since it would only find that fault again. With
# --soak it then runs the soak on the sample panel. Prints one line per
# target and "fuzz: N passed, N failed".
# FUZZ_TARGETS="module_file bitmap" runs those targets only.
#
#   tools/run_fuzz.sh BUILD SECONDS [--soak [FRAMES]]
set -uo pipefail
build=${1:?fuzz build folder}
seconds=${2:?seconds per target}
soak=${3:-}
soak_frames=${4:-1000000}
# FUZZ_TARGETS names some of the targets (all unless set).
read -ra targets <<<"${FUZZ_TARGETS:-parameters wave_resource wave_file module_file panel_cfg scenario bitmap flightgear_line}"

# The seeds of a target: folders or files of the project, linked into one folder.
seed() {  # target, files...
  local folder="$build/seeds/$1"
  shift
  rm -rf "$folder" && mkdir -p "$folder"
  for f in "$@"; do [ -f "$f" ] && ln -sf "$(realpath "$f")" "$folder/$(echo "$f" | tr / _)"; done
}
# Each gauge line of the sample panel as "module!gauge,parameters".
parameter_seeds() {
  local folder="$build/seeds/parameters" n=0
  rm -rf "$folder" && mkdir -p "$folder"
  grep -iE '^gauge[0-9]+=' panels/Tarnel/panel.cfg | sed -E 's/^[^=]*=//' |
    while IFS= read -r line; do
      gauge=${line%%,*}
      rest=$(echo "$line" | cut -d, -f6- | sed -E 's/^ +//')
      printf '%s,%s' "$gauge" "$rest" > "$folder/gauge$((n++))"
    done
}
parameter_seeds
seed wave_resource assets/Tarnel_Instr/*.wav
seed wave_file assets/*/*.wav
seed module_file "$build"/modules/fuzz_seed_*.gau
seed panel_cfg panels/*/panel.cfg
seed scenario demo/*.scenario
seed bitmap assets/*/*.bmp panels/Tarnel/yoke.bmp
seed flightgear_line tests/data/flightgear/*.csv

declare -A dictionary=([parameters]=parameters [wave_resource]=wave [wave_file]=wave
  [module_file]=module_file [panel_cfg]=panel_cfg [scenario]=scenario [bitmap]=bitmap
  [flightgear_line]=flightgear_line)
declare -A longest=([module_file]=262144 [bitmap]=262144)

passed=0
failed=0
for target in "${targets[@]}"; do
  binary="$build/fuzz/fuzz_$target"
  kept="fuzz/corpus/$target"
  found="$build/corpus/$target"
  crashes="$build/crashes/$target"
  log="$build/fuzz_$target.log"
  mkdir -p "$kept" "$found" "$crashes"
  : >"$log"
  open_inputs=$(find "fuzz/open/$target" -type f 2>/dev/null | wc -l)
  if [ "${FUZZ_SPARE_OPEN:-0}" = 1 ] && [ "$open_inputs" -gt 0 ]; then
    echo "fuzz_$target: not fuzzed, $open_inputs open fault input(s) in fuzz/open/$target"
    continue
  fi
  ok=1
  mapfile -t replay < <(find "$kept" -type f | sort)
  if [ ${#replay[@]} -gt 0 ] && ! "$binary" "${replay[@]}" >"$log" 2>&1; then
    echo "fuzz_$target: the kept corpus fails (see $log)"
    ok=0
  fi
  if [ $ok -eq 1 ]; then
    if "$binary" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 \
      -max_len="${longest[$target]:-65536}" -dict="fuzz/dict/${dictionary[$target]}.dict" \
      -artifact_prefix="$crashes/" -print_final_stats=1 \
      "$found" "$kept" "$build/seeds/$target" >>"$log" 2>&1; then
      runs=$(grep -oE '^stat::number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$' | tail -1)
      echo "fuzz_$target: ${runs:-?} runs in ${seconds}s, nothing found"
    else
      echo "fuzz_$target: found a fault, input in $crashes (see $log)"
      ok=0
    fi
  fi
  if [ $ok -eq 1 ]; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
done

if [ "$soak" = --soak ]; then
  # A small quarantine, so that the resident size shows what the bench and
  # the modules hold rather than freed memory AddressSanitizer holds back.
  if ASAN_OPTIONS=quarantine_size_mb=16 "$build/fuzz/panel_soak" panels/Tarnel/panel.cfg "$build/modules" "$soak_frames"; then
    passed=$((passed + 1))
  else
    echo "panel_soak: failed"
    failed=$((failed + 1))
  fi
fi
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
