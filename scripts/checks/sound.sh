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
# 48 kHz stereo float: music alone in the first second, music and the effect (much louder) in the second.
python3 - "$raw" <<'PY'
import math, struct, sys
data = open(sys.argv[1], 'rb').read()
s = struct.unpack('<%df' % (len(data) // 4), data)
def rms(a, b):
    seg = s[2 * int(a * 48000):2 * int(b * 48000)]
    return math.sqrt(sum(x * x for x in seg) / max(len(seg), 1))
music, effect = rms(0.1, 0.9), rms(1.0, 1.2)
print("device output: %.2f s, music rms %.4f, with effect rms %.4f" % (len(s) / 96000, music, effect))
sys.exit(0 if music > 0.005 and effect > 2 * music else 1)
PY
echo "sound device path passed"
