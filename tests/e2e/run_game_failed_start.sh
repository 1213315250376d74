#!/usr/bin/env bash
# Starts that fail end the program with exit 1 and a line naming the cause, in the log and on standard
# error: a graphics kit that cannot start (an unknown video driver, with no headless mode), and data the
# game cannot read with no data folder in its place (none at all; a data.bin that is empty, random, cut in
# its table or cut in its data; one that is there but cannot be opened, a symbolic link to itself, which
# stops root as well), or a data folder that lacks one of the files the start loads first. Without data the
# kit is never started, so no window opens. A data.bin that cannot be opened beside a data folder is logged
# and the game runs on the folder.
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
expect_told() { grep -qF "$1" stderr.txt || fail "standard error does not say: $1 (it holds: $(cat stderr.txt))"; }

# Runs the game headless and expects it to end with exit 1 for want of data, before the kit starts, saying
# why in the log and on standard error.
expect_no_data() {  # <what the folder holds> <the reason logged>
  QUILLMOOR_HEADLESS=1 QUILLMOOR_FRAMES=5 ./quillmoor 2>stderr.txt
  local rc=$?
  [ "$rc" -eq 1 ] || fail "the run with $1 exited with $rc"
  expect_line "The game's data cannot be read: $2"
  expect_told "The game's data cannot be read: $2"
  ! grep -q "DxInit" "$log" || fail "the run with $1 started the graphics kit"
}

expect_no_data "no data folder and no data.bin" "no data archive or folder was found (data_ps4.bin, data_ps4/,"

cp "$game/data.bin" . || exit 2
env -u QUILLMOOR_HEADLESS -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=bogus QUILLMOOR_FRAMES=5 ./quillmoor \
  2>stderr.txt
rc=$?
[ "$rc" -ne 0 ] || fail "the run without a graphics kit exited with 0"
for line in "DxInit: SDL video could not start: " "The graphics kit could not start; the program ends."; do
  expect_line "$line"
  expect_told "$line"
done

# Cut inside its data, the archive still holds its whole table and every start-up file.
head -c $(($(stat -c %s data.bin) * 6 / 7)) data.bin > cut.bin && mv cut.bin data.bin || exit 2
expect_no_data "a data.bin cut in its data" "data.bin is refused (cut short: the file holds "
head -c 4096 data.bin > cut.bin && mv cut.bin data.bin || exit 2
expect_no_data "a data.bin cut in its table" "data.bin is refused (the entry count does not fit the file)"
: > data.bin
expect_no_data "an empty data.bin" "data.bin is refused (not a readable \"PACK\" archive)"
head -c 4096 /dev/urandom > data.bin || exit 2
expect_no_data "a random data.bin" "data.bin is refused ("

rm data.bin
ln -s data.bin data.bin
expect_no_data "a data.bin that cannot be opened" "data.bin is refused (Too many levels of symbolic links)"
expect_line "/data.bin: Too many levels of symbolic links; not mounted."

rm data.bin
mkdir -p data/img || exit 2
cp "$game/data/font.lfw" data/ || exit 2
expect_no_data "a data folder of font.lfw alone" "what was found (data/) lacks img/dot.bin, img/system/loading.png"
rm data/font.lfw
cp "$game/data/img/dot.bin" data/img/ || exit 2
expect_no_data "a data folder of img/dot.bin alone" "what was found (data/) lacks img/system/loading.png, font.lfw"

rm -r data
cp -r "$game/data" . || exit 2
ln -s data.bin data.bin
QUILLMOOR_HEADLESS=1 QUILLMOOR_FRAMES=5 ./quillmoor
rc=$?
[ "$rc" -eq 0 ] || fail "the run with an unreadable data.bin beside a data folder exited with $rc"
expect_line "/data.bin: Too many levels of symbolic links; not mounted."
echo "failed starts ended with exit 1 and their cause in the log and on standard error"
