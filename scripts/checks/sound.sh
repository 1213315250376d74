#!/usr/bin/env bash
# The real sound device path (SDL callback and feeder thread) through SDL's disk audio driver, whose output
# must hold the music and the effect.
set -euo pipefail
cd "$(dirname "$0")/../.."

out=build-sound-check
mkdir -p "$out"

echo "== the device path through SDL's disk audio driver"
cmake --build build --target sound_device_check
cp build/checks/sound_device_check "$out/"
raw="$PWD/$out/device.raw"
rm -f "$raw"
# Run inside the scratch folder: without a log folder the kit writes its log file where it runs.
(cd "$out" && env -u QUILLMOOR_HEADLESS SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$raw" \
  ./sound_device_check ../build/game/data)
# 48 kHz stereo float: music alone, then music and the effect (much louder). The effect is found where it
# is in the output, not at a fixed time: on a loaded machine the device thread writes late and the file
# holds less than the seconds the program waited.
python3 - "$raw" <<'PY'
import math, struct, sys
data = open(sys.argv[1], 'rb').read()
s = struct.unpack('<%df' % (len(data) // 4), data)
block = 960  # 10 ms of stereo frames
def rms(a, b):
    seg = s[2 * a:2 * b]
    return math.sqrt(sum(x * x for x in seg) / max(len(seg), 1))
frames = len(s) // 2
levels = [rms(i, i + block) for i in range(0, frames - block + 1, block)]
start = 4800 // block  # the first 0.1 s: the device starting
peak = max(levels[start:], default=0)
onset = next((i for i in range(start, len(levels)) if levels[i] >= peak / 2), len(levels))
music = rms(start * block, max(start, onset - 5) * block)
effect = rms(onset * block, (onset + 20) * block)
music_seconds = (onset - 5 - start) * block / 48000
print("device output: %.2f s, music rms %.4f over %.2f s, the effect at %.2f s, with effect rms %.4f"
      % (frames / 48000, music, music_seconds, onset * block / 48000, effect))
sys.exit(0 if music_seconds >= 0.3 and music > 0.005 and effect > 2 * music else 1)
PY
echo "sound device path passed"
