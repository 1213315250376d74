#!/usr/bin/env bash
# The talk run, each replay in its own scratch copy of the game folder: the whole run (stage 1_1's talk
# played out, then the stage cleared) and the run cut on the talk's revealed second message, whose
# screenshot is checked by pixel probes.
# Usage: run_game_talk.sh <game folder> <game_run_probe> <run> <cut run> <screenshot>
#          <frame:scene>... -- <talk start frame> <talk end frame>
set -uo pipefail
game=$(realpath "$1")
probe=$(realpath "$2")
run=$(realpath "$3")
cut=$(realpath "$4")
screenshot=$(realpath -m "$5")
shift 5
scenes=()
while [ "$1" != -- ]; do scenes+=("$1"); shift; done
talk_start=$2
talk_end=$3
source "$(dirname "$0")/../../scripts/lib/scratch_game.sh"

# play <replay> [<screenshot>]: one run from a fresh copy, which must exit 0, report no error and log no
# complaint.
play() {
  scratch_game_copy "$game"
  QUILLMOOR_HEADLESS=1 QUILLMOOR_FRAMES=36000 QUILLMOOR_SCREENSHOT="${2:-$work/run.png}" QUILLMOOR_INPUT="$1" ./quillmoor >stdout.txt
  local rc=$?
  [ "$rc" -eq 0 ] || fail "$(basename "$1"): the game exited with $rc"
  grep -q "ERROR: " stdout.txt && fail "$(basename "$1"): the standard output reports an error: $(grep "ERROR: " stdout.txt)"
  check_log_quiet
}

(
  play "$run"
  check_replay_scenes "$run" "${scenes[@]}"
  # The puzzle stage's sub-state changes: the talk (12) from its start, play (1) again when it has ended.
  changes=$(sed -n 's/.*replay: frame \([0-9]*\) (turn [0-9]*): sub-state \([0-9]*\)$/\1:\2/p' "$log" | xargs)
  [[ " $changes " == *" $talk_start:12 $talk_end:1 "* ]] ||
    fail "sub-state changes at frame:sub-state: $changes; expected $talk_start:12 then $talk_end:1"
) || exit 1

(
  play "$cut" "$screenshot"
  check_replay_scenes "$cut" "${scenes[@]:0:4}"
  # Background 4 (the workshop's floor and its wall panelling), Varnette lit in her colours (her sleeve),
  # Ottilie dimmed (her hair); white glyphs in the name plate and in the message area.
  "$probe" pixels "$screenshot" 1600,1000,8b633d,6 1400,700,d4c8af,6 224,420,503776,6 606,370,8f5c32,6 ||
    fail "the talk screenshot differs"
  "$probe" ink "$screenshot" 60,490,250,560,ffffff,30,20 320,520,975,680,ffffff,30,200 ||
    fail "the talk screenshot lacks its glyphs"
) || exit 1
exit 0
