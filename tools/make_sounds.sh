#!/bin/bash
# Generate the project's sounds:
#   - the wave resources of Tarnel_Instr, assets/Tarnel_Instr/<id>.wav;
#   - the sound folder of the supplementary module, assets/tarnel/Sound/tarnel/
#     (named files, copied beside the simulator as Sound\tarnel\).
#
#   tools/make_sounds.sh
#
# Needs espeak-ng and sox (apt-get install -y espeak-ng sox). Output: PCM wave,
# 22050 Hz, 16-bit, mono, with a plain 44-byte header (RIFF/WAVE, 16-byte
# "fmt " chunk, "data" chunk; nothing else), checked byte for byte after
# writing. Reproducible: fixed voice and speed for speech, sox in repeatable
# mode (-R) without dither (-D) for noise and tones.
#
# Tarnel_Instr resources:
#   10            switch and knob click (~40 ms)
#   20, 30        gear lever moved up / down
#   50            parking-brake click
#   1160 .. 1270  radio-altitude callouts 2500 ft .. 10 ft, in steps of 10
#   1280          decision-height callout "minimums"
# tarnel sound folder: the 15 spoken callouts ("100 Above", "Minimums",
# "Corvo_A330_<height>FT") and 14 effects: switch, flap handle, speedbrake,
# parking brake and trim wheel noises, gear travel, lock and call, and the
# altitude alerter's chimes (Altitude one C-major chord, Approaching two,
# Deviation a falling arpeggio three times).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

for tool in espeak-ng sox; do
  command -v "$tool" >/dev/null || { echo "$tool missing: apt-get install -y espeak-ng sox" >&2; exit 1; }
done
py=/usr/bin/python3
[ -x "$py" ] || py=python3

SOX="sox -R -D -V1"
FMT="-r 22050 -b 16 -c 1 -e signed-integer"

# Rewrite a wave file as a canonical 44-byte-header PCM file, checking format.
canon() {  # source destination
  "$py" - "$1" "$2" <<'PY'
import struct, sys
src, dst = sys.argv[1], sys.argv[2]
data = open(src, 'rb').read()
if data[:4] != b'RIFF' or data[8:12] != b'WAVE':
    sys.exit('%s: not a RIFF WAVE file' % src)
pos, fmt, pcm = 12, None, None
while pos + 8 <= len(data):
    cid, size = data[pos:pos + 4], struct.unpack_from('<I', data, pos + 4)[0]
    body = data[pos + 8:pos + 8 + size]
    if cid == b'fmt ':
        fmt = body
    elif cid == b'data':
        pcm = body
    pos += 8 + size + (size & 1)
if fmt is None or pcm is None:
    sys.exit('%s: missing fmt or data chunk' % src)
tag, ch, rate, _, _, bits = struct.unpack_from('<HHIIHH', fmt, 0)
if tag not in (1, 0xFFFE) or (ch, rate, bits) != (1, 22050, 16):
    sys.exit('%s: unexpected format %r' % (src, (tag, ch, rate, bits)))
fmt16 = struct.pack('<HHIIHH', 1, 1, 22050, 22050 * 2, 2, 16)
head = b'RIFF' + struct.pack('<I', 36 + len(pcm)) + b'WAVE' + b'fmt ' + struct.pack('<I', 16) + fmt16 + b'data' + struct.pack('<I', len(pcm))
open(dst, 'wb').write(head + pcm)
PY
}

# Every file named is a canonical 44-byte-header PCM wave: the tags, a 16-byte
# "fmt " chunk of format 1 with consistent alignment and rate, "data" at 36
# and both sizes matching the file's length. Lists each with its size.
check_canonical() {  # files...
  "$py" - "$root" "$@" <<'PY'
import os, struct, sys
root, bad = sys.argv[1], 0
for path in sys.argv[2:]:
    data = open(path, 'rb').read()
    problems = []
    if len(data) < 44:
        problems.append('shorter than its header')
    else:
        riff, riff_size, wave, fmt, fsize, tag, ch, rate, rate_bytes, align, bits, tag_data, dsize = \
            struct.unpack_from('<4sI4s4sIHHIIHH4sI', data, 0)
        if riff != b'RIFF' or wave != b'WAVE' or fmt != b'fmt ' or tag_data != b'data':
            problems.append('tags')
        if riff_size != len(data) - 8:
            problems.append('RIFF size')
        if fsize != 16 or tag != 1:
            problems.append('fmt chunk size %d, format %d' % (fsize, tag))
        if align != ch * bits // 8 or rate_bytes != rate * align:
            problems.append('block alignment or byte rate')
        if dsize != len(data) - 44:
            problems.append('data size %d for %d sample bytes' % (dsize, len(data) - 44))
    if problems:
        print('%s: %s' % (path, ', '.join(problems)), file=sys.stderr)
        bad += 1
    else:
        print('%-52s %7d bytes' % (os.path.relpath(path, root), len(data)))
sys.exit(1 if bad else 0)
PY
}

# Spoken call: espeak-ng, resampled, leading and trailing silence trimmed.
say() {  # destination text
  espeak-ng -v en-us -s 175 -p 45 -a 180 -w "$tmp/raw.wav" "$2"
  $SOX "$tmp/raw.wav" $FMT "$tmp/s.wav" \
    silence 1 0.01 0.3% reverse silence 1 0.01 0.3% fade t 0.01 reverse \
    fade t 0.005 pad 0 0.03 norm -1
  canon "$tmp/s.wav" "$1"
}

# A sound synthesised by sox from nothing: its effects after the output.
fx() {  # destination sox-synth-and-effects...
  local dest=$1; shift
  $SOX -n $FMT "$tmp/e.wav" "$@"
  canon "$tmp/e.wav" "$dest"
}

# Pieces made with synth into $tmp, joined end to end into one sound.
piece() {  # name sox-synth-and-effects...
  local name=$1; shift
  $SOX -n $FMT "$tmp/$name.wav" "$@"
}
join() {  # destination piece-names...
  local dest=$1; shift
  local files=()
  for name in "$@"; do files+=("$tmp/$name.wav"); done
  $SOX "${files[@]}" $FMT "$tmp/joined.wav"
  canon "$tmp/joined.wav" "$dest"
}

# --- Tarnel_Instr wave resources ---------------------------------------------
out="$root/assets/Tarnel_Instr"
mkdir -p "$out"

# 10: switch click, a sharp noise tick with a fast decay.
fx "$out/10.wav" synth 0.04 whitenoise highpass 1500 fade q 0.001 0.04 0.036 norm -3
# 20: gear lever up: a rising scrape ending in a latch click.
piece a synth 0.32 pinknoise synth 0.32 sine amod 6-20 bandpass 900 600 fade h 0.05 0.32 0.12 norm -6
piece b synth 0.05 whitenoise highpass 1200 fade q 0.001 0.05 0.045 norm -3
join "$out/20.wav" a b
# 30: gear lever down: a falling scrape ending in a heavier thump.
piece a synth 0.36 brownnoise synth 0.36 sine amod 20-6 bandpass 500 400 fade h 0.04 0.36 0.14 norm -6
piece b synth 0.09 brownnoise lowpass 600 fade q 0.002 0.09 0.08 norm -2
join "$out/30.wav" a b
# 50: parking-brake click: two close ratchet clicks.
piece a synth 0.03 whitenoise bandpass 2500 1500 fade q 0.001 0.03 0.027 norm -3
piece gap trim 0 0.025
join "$out/50.wav" a gap a

id=1160
for text in "two thousand five hundred" "one thousand" "five hundred" "four hundred" \
            "three hundred" "two hundred" "one hundred" "fifty" "forty" "thirty" \
            "twenty" "ten"; do
  say "$out/$id.wav" "$text"
  id=$((id + 10))
done
say "$out/1280.wav" "minimums"

# --- tarnel sound folder -----------------------------------------------------
folder="$root/assets/tarnel/Sound/tarnel"
rm -rf "$folder"
mkdir -p "$folder"

say "$folder/100 Above.wav" "one hundred above"
say "$folder/Minimums.wav" "minimums"
for pair in 2500:"twenty five hundred" 1000:"one thousand" 500:"five hundred" \
            400:"four hundred" 300:"three hundred" 200:"two hundred" 100:"one hundred" \
            60:"sixty" 50:"fifty" 40:"forty" 30:"thirty" 20:"twenty" 10:"ten"; do
  say "$folder/Corvo_A330_${pair%%:*}FT.wav" "${pair#*:}"
done
say "$folder/GearUpCall.wav" "gear up"

# Switches: a bright tick going on, a duller one going off.
fx "$folder/SWITCH_ON.wav" synth 0.035 whitenoise highpass 2200 fade q 0.001 0.035 0.032 norm -3
fx "$folder/SWITCH_OFF.wav" synth 0.045 whitenoise bandpass 1100 800 fade q 0.001 0.045 0.042 norm -3
# Flap handle: lifted out of its gate (two ratchet ticks) and dropped in with a clunk.
piece tick synth 0.025 whitenoise bandpass 2800 1600 fade q 0.001 0.025 0.022 norm -4
piece gap trim 0 0.04
piece clunk synth 0.08 brownnoise lowpass 700 fade q 0.002 0.08 0.07 norm -2
join "$folder/FLAPS_HANDLE.wav" tick gap tick gap clunk
# Speedbrake lever: a short scrape along its slot, then the detent click.
piece scrape synth 0.22 pinknoise bandpass 1400 900 fade h 0.03 0.22 0.08 norm -8
piece click synth 0.03 whitenoise highpass 1800 fade q 0.001 0.03 0.027 norm -3
join "$folder/SPEEDBRAKES.wav" scrape click
# Parking brake: a three-tooth ratchet and the handle's thump.
join "$folder/PARKING_BRAKES.wav" tick gap tick gap tick clunk
# Trim wheel: six clacks of the spinning wheel's handle.
piece clack synth 0.018 whitenoise bandpass 1900 1200 fade q 0.001 0.018 0.016 norm -2
piece space trim 0 0.055
join "$folder/737 trim_wheel.wav" clack space clack space clack space clack space clack space clack
# Gear travel: hydraulic whine over a rumble of air, up rising, down falling.
piece rumble synth 2.2 brownnoise lowpass 260 tremolo 7 30 fade h 0.35 2.2 0.6 norm -4
piece whine synth 2.2 sine 380-520 fade h 0.35 2.2 0.6 vol 0.08
$SOX -m "$tmp/rumble.wav" "$tmp/whine.wav" $FMT "$tmp/up.wav" norm -3
canon "$tmp/up.wav" "$folder/GearGoingUp.wav"
piece rumble synth 2.4 brownnoise lowpass 320 tremolo 5 40 fade h 0.3 2.4 0.7 norm -4
piece whine synth 2.4 sine 480-340 fade h 0.3 2.4 0.7 vol 0.08
$SOX -m "$tmp/rumble.wav" "$tmp/whine.wav" $FMT "$tmp/down.wav" norm -3
canon "$tmp/down.wav" "$folder/GearGoingDown.wav"
# Gear locks: one heavy thunk up, a double thump down.
fx "$folder/GearUpLocked.wav" synth 0.18 brownnoise lowpass 220 fade q 0.002 0.18 0.16 norm -1
piece thump synth 0.12 brownnoise lowpass 300 fade q 0.002 0.12 0.1 norm -1
piece pause trim 0 0.06
join "$folder/GearDownOk.wav" thump pause thump
# Alerter chimes from the C-major chord (C5, E5, G5), each note decaying.
piece chord synth 0.7 sine 523.25 synth 0.7 sine mix 659.26 synth 0.7 sine mix 783.99 fade q 0.005 0.7 0.65 norm -6
join "$folder/Altitude.wav" chord
piece rest trim 0 0.08
join "$folder/Approaching.wav" chord rest chord
piece g synth 0.14 sine 783.99 fade q 0.005 0.14 0.1 norm -6
piece e synth 0.14 sine 659.26 fade q 0.005 0.14 0.1 norm -6
piece c synth 0.2 sine 523.25 fade q 0.005 0.2 0.16 norm -6
join "$folder/Deviation.wav" g e c rest g e c rest g e c

check_canonical "$out"/*.wav "$folder"/*.wav
