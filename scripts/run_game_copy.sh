#!/usr/bin/env bash
# Runs the game headless for a few frames from a scratch copy of its folder, so the save files it writes
# beside the executable never land in the build's game folder, then checks that it wrote them.
# Usage: run_game_copy.sh <game folder> <screenshot path>
set -euo pipefail
game=$(realpath "$1")
screenshot=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The executable is copied, since the save folder follows its real path; the data is only read, so linked.
cp "$game/quillmoor" "$work/"
for entry in "$game"/*; do
  name=$(basename "$entry")
  [ "$name" = quillmoor ] || [ "$name" = save ] || ln -s "$entry" "$work/$name"
done
cd "$work"
QUILLMOOR_HEADLESS=1 QUILLMOOR_FRAMES=120 QUILLMOOR_SCREENSHOT="$screenshot" ./quillmoor
for file in save.dat globalsave.dat resultsave2.dat; do
  [ -s "save/$file" ] || { echo "save/$file was not written"; exit 1; }
done
