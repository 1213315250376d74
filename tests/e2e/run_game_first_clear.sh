#!/usr/bin/env bash
# Two replays in one scratch copy of the game folder: the first clears stage 1_2 from a new game, the
# second only returns to stage select. Checks the scene changes of each, the save files after the first
# (read by game_run_probe, apart from the game's readers) and the second run's stage-select screenshot.
# Usage: run_game_first_clear.sh <game folder> <game_run_probe> <first replay> <second replay> <screenshot>
set -uo pipefail
game=$(realpath "$1")
probe=$(realpath "$2")
first=$(realpath "$3")
second=$(realpath "$4")
screenshot=$(realpath -m "$5")
source "$(dirname "$0")/../../scripts/lib/scratch_game.sh"
scratch_game_copy "$game"

# play <replay> <screenshot> <frame:scene>...: one run, which must exit 0, change scenes as given and log
# no complaint.
play() {
  QUILLMOOR_HEADLESS=1 QUILLMOOR_FRAMES=36000 QUILLMOOR_SCREENSHOT="$2" QUILLMOOR_INPUT="$1" ./quillmoor
  local rc=$?
  [ "$rc" -eq 0 ] || fail "$(basename "$1"): the game exited with $rc"
  check_replay_scenes "$1" "${@:3}"
  check_log_quiet
}

play "$first" "$work/first.png" 1:8 2:0 52:3 161:5 1502:3
# The first run lasts 1624 turns of 1/60 s (its 1600 frames and the turns spent waiting for scenes).
"$probe" saves save 27 || fail "the save files after the first run differ"
play "$second" "$screenshot" 1:8 2:0 52:3
# Marker 2 shows the cleared picture (its yellow pennant, where an open marker's is red); the cleared-count
# digit at (246, 608) reads "1": white on the one's stem, the dark plate where a "0" has its sides.
"$probe" pixels "$screenshot" 812,572,e9c662,12 822,570,eac866,12 \
  265,630,ffffff,12 265,645,ffffff,12 254,640,2e364f,12 274,640,2e364f,12 || fail "the stage-select screenshot differs"
exit 0
