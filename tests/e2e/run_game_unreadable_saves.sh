#!/usr/bin/env bash
# Runs the game from a scratch copy of its folder with save files it may not read (mode 000), as an
# ordinary user (root ignores file modes; as root the game runs as "nobody"). Each run must exit 0, say
# once in the log which file could not be read and why, and leave that file byte for byte as it was, while
# the files it can read are still written. Usage: run_game_unreadable_saves.sh <game folder>
set -uo pipefail
source "$(dirname "$0")/../../scripts/lib/scratch_game.sh"  # for fail
game=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
cp "$game/quillmoor" "$game/data.bin" "$work/" || exit 2
cd "$work" || exit 2
log=save/Log.txt


run_game() {
  if [ "$(id -u)" -eq 0 ]; then
    QUILLMOOR_HEADLESS=1 QUILLMOOR_FRAMES=30 setpriv --reuid=nobody --regid=nogroup --clear-groups ./quillmoor
  else
    QUILLMOOR_HEADLESS=1 QUILLMOOR_FRAMES=30 ./quillmoor
  fi
}

# A first run makes the save folder and its files; the key map is written by hand (only the key screen,
# which the game never opens, writes one).
[ "$(id -u)" -ne 0 ] || chown -R nobody:nogroup "$work"
run_game || fail "the first run exited with $?"
printf '[PLAYER1]\r\nKEY_UP=17\r\n' > save/KeyMap.ini
[ "$(id -u)" -ne 0 ] || chown nobody:nogroup save/KeyMap.ini
for file in save.dat globalsave.dat; do [ -s "save/$file" ] || fail "the first run wrote no save/$file"; done

# check_run <written file> <unreadable file>...: runs the game with the files at mode 000 and checks it.
check_run() {
  local written=$1 file
  shift
  for file in "$@"; do
    chmod 000 "save/$file"
    # Root reads the file at any mode; an ordinary user lends itself read access for the hash only.
    chmod u+r "save/$file"; sha256sum "save/$file" > "save/$file.sum"; chmod 000 "save/$file"
  done
  touch -d '2001-01-01' "save/$written"
  run_game
  local rc=$?
  [ "$rc" -eq 0 ] || fail "the run with $* unreadable exited with $rc"
  for file in "$@"; do
    local line="$file: cannot be read (Permission denied); the defaults are used, and the file is left as it is"
    [ "$(grep -cF "$line" "$log")" -eq 1 ] || fail "not one log line saying: $line"
    chmod 644 "save/$file"
    sha256sum --status -c "save/$file.sum" || fail "save/$file was changed"
    rm "save/$file.sum"
  done
  [ -n "$(find "save/$written" -newermt '2001-01-02')" ] || fail "save/$written was not written"
}

check_run globalsave.dat save.dat KeyMap.ini
check_run save.dat globalsave.dat
echo "unreadable save files were left as they were"
