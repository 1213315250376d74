#!/usr/bin/env bash
# Takes the README's screenshots: builds the game (and so its content), then plays each replay of
# docs/screens/replays/ headless from a scratch copy of build/game and saves its last frame as
# docs/screens/<replay name>.png. No display or sound card is needed.
# A replay whose first line is "# from: <name>" starts from the save folder that replay <name> left (played
# first), so a screen can show what only clears open; every other replay starts from a new game.
# Usage: scripts/screens.sh [build dir]   (default: build, configured as the README says)
set -euo pipefail
root=$(realpath "$(dirname "$0")/..")
cd "$root"
build=$(realpath "${1:-build}")
cmake --build "$build" -j "$(nproc)" --target quillmoor
source scripts/lib/scratch_game.sh
scratch_game_copy "$build/game"  # changes into the scratch folder
replays="$root/docs/screens/replays"
declare -A state  # replay name: "playing", then "done" with its save folder kept as saves/<name>

# play <name>: plays the replay, after the one it starts from.
play() {
  local name=$1 replay="$replays/$1.txt" shot="$root/docs/screens/$1.png" from
  [ "${state[$name]:-}" = done ] && return
  [ "${state[$name]:-}" = playing ] && fail "$name: its \"# from:\" lines go round in a circle"
  [ -f "$replay" ] || fail "no replay $replay"
  state[$name]=playing
  from=$(sed -n '1s/^# from: *\([A-Za-z0-9_-]*\) *$/\1/p' "$replay")
  [ -z "$from" ] || play "$from"
  rm -rf save "$shot"
  [ -z "$from" ] || cp -r "saves/$from" save
  QUILLMOOR_HEADLESS=1 QUILLMOOR_FRAMES=36000 QUILLMOOR_INPUT="$replay" QUILLMOOR_SCREENSHOT="$shot" ./quillmoor
  ! grep -q "QUILLMOOR_INPUT refused" "$log" || fail "$name was refused"
  [ -s "$shot" ] || fail "$name: no screenshot written (see save/Log.txt)"
  mkdir -p saves
  rm -rf "saves/$name"
  cp -r save "saves/$name"
  state[$name]=done
  echo "docs/screens/$name.png"
}

for replay in "$replays"/*.txt; do
  play "$(basename "$replay" .txt)"
done
