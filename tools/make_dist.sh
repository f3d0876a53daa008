#!/usr/bin/env bash
# Fills dist/ with the tree a user copies into the simulator's folder: the
# Windows build's modules (not the tests' fixtures) in Gauges/, each
# aircraft's panel under panels/ (panel.cfg and its window backgrounds) in
# Aircraft/<aircraft>/panel/, and the sound folder tarnel.gau plays from
# (its wave files, not resources) in Sound/tarnel/.
set -euo pipefail
build=${1:?build folder}
dist=${2:?dist folder}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
rm -rf "$dist"
mkdir -p "$dist/Gauges"
for gau in "$build"/modules/*.gau; do
  case "$(basename "$gau")" in bench_*) continue ;; esac
  cp "$gau" "$dist/Gauges/"
done
for panel in "$source_dir"/panels/*/; do
  aircraft=$(basename "$panel")
  mkdir -p "$dist/Aircraft/$aircraft/panel"
  cp "$panel"panel.cfg "$panel"*.bmp "$dist/Aircraft/$aircraft/panel/"
done
mkdir -p "$dist/Sound/tarnel"
cp "$source_dir"/assets/tarnel/Sound/tarnel/*.wav "$dist/Sound/tarnel/"
cp "$source_dir"/panels/INSTALL.txt "$dist/INSTALL.txt"
(cd "$dist" && find . -type f | sort)
