#!/usr/bin/env bash
# The demo: the catalogue of every built module, natively and under Wine, the
# scripted clicks and flights on the bench, and pictures: every window of the
# sample panel, its main window with the simulated aircraft in each of its
# states, and a contact sheet of every module, in one folder.
set -euo pipefail
native=$(cd "${1:?native build folder}" && pwd)
win32=$(cd "${2:?win32 build folder}" && pwd)
cd "$(dirname "$0")/.."
source tools/wine_env.sh "$win32"

for gau in dist/Gauges/*.gau; do
  name=$(basename "$gau" .gau)
  echo "== panelbench list $name (native) =="
  "$native/bench/panelbench" list "$native/modules/$name.gau"
  echo "== panelbench.exe list $gau (Wine) =="
  wine "$win32/bench/panelbench.exe" list "$gau"
done

for scenario in demo/*.scenario; do
  echo "== panelbench run $scenario =="
  "$native/bench/panelbench" run "$scenario" --module-dir "$native/modules"
done

pictures=build/demo-pictures
rm -rf "$pictures"
mkdir -p "$pictures"
panel=dist/Aircraft/Tarnel/panel/panel.cfg
echo "== panelbench render $panel (every window) =="
for window in MAIN_PANEL OVERHEAD_PANEL RADIO_STACK_PANEL THROTTLE_PANEL 43 5001 GPS_PANEL 251 4000 5002; do
  "$native/bench/panelbench" render "$panel" --gauges "$native/modules" --window "$window" \
    --frames 18 -o "$pictures/window-$window.png"
done
echo "== panelbench render $panel --aircraft (the main window in each state) =="
for state in cold-and-dark ready-for-takeoff cruise approach; do
  "$native/bench/panelbench" render "$panel" --gauges "$native/modules" --window MAIN_PANEL \
    --aircraft "$state" -o "$pictures/aircraft-$state.png"
done
vessik=dist/Aircraft/Vessik/panel/panel.cfg
echo "== panelbench render $vessik (main window) =="
"$native/bench/panelbench" render "$vessik" --gauges "$native/modules" --window MAIN_PANEL \
  --frames 18 -o "$pictures/vessik-window-MAIN_PANEL.png"
for gau in dist/Gauges/*.gau; do
  name=$(basename "$gau" .gau)
  "$native/bench/panelbench" sheet "$native/modules/$name.gau" -o "$pictures/sheet-$name.png"
done
echo "== pictures in $(pwd)/$pictures =="
ls "$pictures"

# The approach on film: demo/film-approach.scenario flown with the whole
# sample panel, its main window filmed at half scale, 15 frames a second
# (five minutes of flight: a quicker make demo), with the sound
# the modules played, the sound kept beside it, and a contact strip of a
# frame every ten seconds (ffmpeg's fps and tile filters).
film=build/demo
mkdir -p "$film"
echo "== panelbench film demo/film-approach.scenario =="
"$native/bench/panelbench" film demo/film-approach.scenario --module-dir "$native/modules" \
  --scale 0.5 --fps 15 --wav "$film/approach.wav" -o "$film/approach.mp4"
ffmpeg -hide_banner -loglevel error -y -i "$film/approach.mp4" \
  -vf "fps=1/10,scale=320:-2,tile=6x5:padding=4" -frames:v 1 "$film/approach-strip.png"
ffprobe -v error -show_entries stream=codec_type,codec_name,width,height,r_frame_rate:format=duration \
  -of compact "$film/approach.mp4"
echo "== the film in $(pwd)/$film =="
ls "$film"
