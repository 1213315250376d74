#!/usr/bin/env bash
# The talk in a real window (a virtual X server, SDL's dummy audio driver): the driver plays stage 1_1
# through the game's frame loop up to talk_01's second message, saves the presented frame and checks it by
# pixel probes (background, both characters, the name plate's and the message's glyphs).
set -euo pipefail
cd "$(dirname "$0")/../.."
command -v Xvfb >/dev/null || { echo "talk window: Xvfb missing"; exit 1; }
[ -x build/game/talk_window_driver ] || { echo "talk window: build the talk_window_driver target first"; exit 1; }
source scripts/lib/xvfb.sh

out=$PWD/build-talk-window-check
rm -rf "$out"
mkdir -p "$out"
source scripts/lib/keep_build_save.sh
keep_build_save "$out"
trap 'stop_xvfb; restore_build_save' EXIT
start_xvfb

# The driver counts turns, not seconds; the timeout only ends a hung run. SDL_VIDEODRIVER=x11: a start on any
# other driver would have no window, so it fails here rather than passing window-less.
status=0
env -u QUILLMOOR_HEADLESS QUILLMOOR_SCREENSHOT="$out/talk.png" SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11 \
  timeout 900 build/game/talk_window_driver || status=$?
cp build/game/save/Log.txt "$out/" 2>/dev/null || true
[ "$status" -eq 0 ] || { echo "talk window: the driver exited with $status (log: $out/Log.txt)"; exit 1; }
echo "talk window check passed"
