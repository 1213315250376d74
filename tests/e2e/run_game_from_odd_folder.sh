#!/usr/bin/env bash
# Runs the game from a scratch copy of its folder whose name holds a backslash and a byte that is not
# UTF-8, started from another folder. Only the archive is copied (no loose data), so the run must mount
# data.bin in its own folder, find every file it loads there, write its log and save files there, and
# exit 0. Usage: run_game_from_odd_folder.sh <game folder>
set -uo pipefail
source "$(dirname "$0")/../../scripts/lib/scratch_game.sh"  # for fail
game=$(realpath "$1")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
odd="$scratch/quill\\moor "$'\xff'
elsewhere="$scratch/elsewhere"
mkdir -p "$odd" "$elsewhere" || exit 2
cp "$game/quillmoor" "$game/data.bin" "$odd/" || exit 2

cd "$elsewhere" || exit 2
QUILLMOOR_HEADLESS=1 QUILLMOOR_FRAMES=60 "$odd/quillmoor"
rc=$?
log="$odd/save/Log.txt"
[ "$rc" -eq 0 ] || fail "the game exited with $rc"
[ -f "$log" ] || fail "no Log.txt in the game's own save folder"
grep -q "DxInit" "$log" || fail "the log does not show the kit starting"
if grep -E "cannot be opened|could not be loaded|not mounted" "$log"; then fail "files were missed"; fi
[ -s "$odd/save/globalsave.dat" ] || fail "the settings were not saved in the game's own save folder"
[ -z "$(ls -A "$elsewhere")" ] || fail "the run wrote into the folder it was started from"
echo "the game ran from an odd folder"
