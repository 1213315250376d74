#!/usr/bin/env bash
# Takes the README's screenshots: builds the game (and so its content), then plays each replay of
# docs/screens/replays/ headless from a scratch copy of build/game and saves its last frame as
# docs/screens/<replay name>.png. No display or sound card is needed.
# Usage: scripts/screens.sh [build dir]   (default: build, configured as the README says)
set -euo pipefail
root=$(realpath "$(dirname "$0")/..")
cd "$root"
build=$(realpath "${1:-build}")
cmake --build "$build" -j "$(nproc)" --target quillmoor
source scripts/lib/scratch_game.sh
scratch_game_copy "$build/game"  # changes into the scratch folder
for replay in "$root"/docs/screens/replays/*.txt; do
  name=$(basename "$replay" .txt)
  shot="$root/docs/screens/$name.png"
  rm -rf save
  QUILLMOOR_HEADLESS=1 QUILLMOOR_FRAMES=36000 QUILLMOOR_INPUT="$replay" QUILLMOOR_SCREENSHOT="$shot" ./quillmoor
  [ -s "$shot" ] || fail "$name: no screenshot written (see save/Log.txt)"
  echo "docs/screens/$name.png"
done
