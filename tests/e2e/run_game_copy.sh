#!/usr/bin/env bash
# Runs the game headless from a scratch copy of its folder, so the save files it writes beside the
# executable never land in the build's game folder, then checks that it exited 0, wrote them and logged no
# complaint.
# Usage: run_game_copy.sh <game folder> <screenshot path> [<replay file> <frame:scene>...]
# Without a replay the run stops after 120 frames. With one, the game plays it (QUILLMOOR_INPUT) until its
# `quit`, and the log must show g_Scene changing at exactly the frame:scene pairs given, in order.
set -uo pipefail
game=$(realpath "$1")
screenshot=$2
replay=${3:+$(realpath "$3")}
expected=${*:4}
source "$(dirname "$0")/../../scripts/lib/scratch_game.sh"
scratch_game_copy "$game"
if [ -n "$replay" ]; then
  # The frame bound only stops a replay whose quit never comes.
  QUILLMOOR_HEADLESS=1 QUILLMOOR_FRAMES=36000 QUILLMOOR_SCREENSHOT="$screenshot" QUILLMOOR_INPUT="$replay" ./quillmoor
else
  QUILLMOOR_HEADLESS=1 QUILLMOOR_FRAMES=120 QUILLMOOR_SCREENSHOT="$screenshot" ./quillmoor
fi
rc=$?
[ "$rc" -eq 0 ] || fail "the game exited with $rc"
for file in save.dat globalsave.dat resultsave2.dat; do
  [ -s "save/$file" ] || fail "save/$file was not written"
done
[ -z "$replay" ] || check_replay_scenes "$replay" $expected
check_log_quiet
exit 0
