#!/usr/bin/env bash
# The README's play command in a real window (a virtual X server) with SDL's disk audio driver, stopped
# after a few seconds: the screenshot must show the title art (probes on the logo and the start box against
# the demo image they are cut from) and the written audio must carry the title music.
set -euo pipefail
cd "$(dirname "$0")/../.."

out=$PWD/build-window-check
rm -rf "$out"
mkdir -p "$out"
source scripts/keep_build_save.sh
keep_build_save "$out"

echo "== the play command under Xvfb"
env -u QUILLMOOR_HEADLESS QUILLMOOR_FRAMES=240 QUILLMOOR_SCREENSHOT="$out/title.png" \
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$out/audio.raw" \
  xvfb-run -a -s "-screen 0 1920x1080x24" bash scripts/play.sh
[ -s "$out/title.png" ] || { echo "no screenshot was written"; exit 1; }
cp build/game/save/Log.txt "$out/" 2>/dev/null || true

python3 scripts/checks/title_probes.py "$out/title.png" build/game/data/img/system/title_system.png "$out/audio.raw"
echo "real window check passed"
