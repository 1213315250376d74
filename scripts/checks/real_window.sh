#!/usr/bin/env bash
# The README's play command in a real window (a virtual X server) with SDL's disk audio driver: once the
# window shows the title art and the written audio carries the title music (waited for, at most ten minutes:
# under load the first frames may take many seconds), the game is asked to quit (SDL turns SIGTERM into a quit
# request); its screenshot must show the title art (probes on the logo and the start box against the demo
# image they are cut from) and the written audio must carry the title music.
set -euo pipefail
cd "$(dirname "$0")/../.."
command -v Xvfb >/dev/null || { echo "real window: Xvfb missing"; exit 1; }
source scripts/lib/xvfb.sh

out=$PWD/build-window-check
rm -rf "$out"
mkdir -p "$out"
source scripts/lib/keep_build_save.sh
keep_build_save "$out"
game=""
trap '[ -z "$game" ] || kill -9 "$game" 2>/dev/null || true; stop_xvfb; restore_build_save' EXIT
start_xvfb

echo "== the play command under Xvfb"
# play.sh ends in exec, so its process becomes the game's. SDL_VIDEODRIVER=x11: a start on any other driver
# would have no window, so it fails here rather than passing window-less.
env -u QUILLMOOR_HEADLESS QUILLMOOR_SCREENSHOT="$out/title.png" SDL_VIDEODRIVER=x11 \
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$out/audio.raw" bash scripts/play.sh &
game=$!
art=build/game/data/img/system/title_system.png
# The art is read once the play command has built it.
while [ ! -s "$art" ] && kill -0 "$game" 2>/dev/null; do sleep 1; done
waited=0
python3 scripts/checks/title_probes.py --wait "$game" "$art" "$out/audio.raw" || waited=$?
kill -TERM "$game" 2>/dev/null || true
status=0
wait "$game" || status=$?
game=""
cp build/game/save/Log.txt "$out/" 2>/dev/null || true
[ "$waited" -eq 0 ] || { echo "real window: the title never showed (log: $out/Log.txt)"; exit 1; }
[ "$status" -eq 0 ] || { echo "real window: the game exited with $status (log: $out/Log.txt)"; exit 1; }
[ -s "$out/title.png" ] || { echo "no screenshot was written"; exit 1; }

python3 scripts/checks/title_probes.py "$out/title.png" "$art" "$out/audio.raw"
echo "real window check passed"
