#!/usr/bin/env bash
# Fills dist/ with the tree a user copies into the simulator's folder: the
# Windows build's modules (not the tests' fixtures) in Gauges/, and the Tarnel
# panel (panel.cfg and its window backgrounds) in Aircraft/Tarnel/panel/.
set -euo pipefail
build=${1:?build folder}
dist=${2:?dist folder}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
rm -rf "$dist"
mkdir -p "$dist/Gauges" "$dist/Aircraft/Tarnel/panel"
for gau in "$build"/modules/*.gau; do
  case "$(basename "$gau")" in bench_*) continue ;; esac
  cp "$gau" "$dist/Gauges/"
done
cp "$source_dir"/panels/Tarnel/panel.cfg "$source_dir"/panels/Tarnel/*.bmp \
  "$dist/Aircraft/Tarnel/panel/"
cp "$source_dir"/panels/INSTALL.txt "$dist/INSTALL.txt"
(cd "$dist" && find . -type f | sort)
