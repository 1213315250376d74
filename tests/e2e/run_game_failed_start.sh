#!/usr/bin/env bash
# Starts that fail end the program with a non-zero exit and a log line naming the cause: a graphics kit
# that cannot start (an unknown video driver, with no headless mode), and a data.bin that is there but cannot
# be opened (a symbolic link to itself, which stops root as well) with no data folder in its place. A
# data.bin in the same state beside a data folder is logged and the game runs on the folder.
# Usage: run_game_failed_start.sh <game folder>
set -uo pipefail
source "$(dirname "$0")/../../scripts/lib/scratch_game.sh"  # for fail
game=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$game/quillmoor" "$work/" || exit 2
cd "$work" || exit 2
log=save/Log.txt

expect_line() { grep -qF "$1" "$log" || fail "no log line saying: $1"; }

cp "$game/data.bin" . || exit 2
env -u QUILLMOOR_HEADLESS -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=bogus QUILLMOOR_FRAMES=5 ./quillmoor
rc=$?
[ "$rc" -ne 0 ] || fail "the run without a graphics kit exited with 0"
expect_line "DxInit: SDL video could not start: "
expect_line "The graphics kit could not start; the program ends."

rm data.bin
ln -s data.bin data.bin
QUILLMOOR_HEADLESS=1 QUILLMOOR_FRAMES=5 ./quillmoor
rc=$?
[ "$rc" -ne 0 ] || fail "the run with an unreadable data.bin and no data folder exited with 0"
expect_line "/data.bin: Too many levels of symbolic links; not mounted."
expect_line "The game's data cannot be read; the program ends."

cp -r "$game/data" . || exit 2
QUILLMOOR_HEADLESS=1 QUILLMOOR_FRAMES=5 ./quillmoor
rc=$?
[ "$rc" -eq 0 ] || fail "the run with an unreadable data.bin beside a data folder exited with $rc"
expect_line "/data.bin: Too many levels of symbolic links; not mounted."
echo "failed starts ended with a non-zero exit and their cause in the log"
