#!/usr/bin/env bash
# Fills dist/ with the tree a user copies into the simulator's folder: the
# Windows build's modules (not the tests' fixtures) in Gauges/, and each
# aircraft's panel under panels/ (panel.cfg and its window backgrounds) in
# Aircraft/<aircraft>/panel/.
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
cp "$source_dir"/panels/INSTALL.txt "$dist/INSTALL.txt"
(cd "$dist" && find . -type f | sort)
