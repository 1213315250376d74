# Sourced by the scripts that run the game from a scratch copy of its folder (the save files it writes
# beside the executable never land in the build's game folder).
#   scratch_game_copy <game folder>   copies the executable, links the rest, enters the copy ($work)
#   fail <message>                    prints it and the game's log, exits 1
#   check_replay_scenes <replay> <frame:scene>...   after a replay run: not refused, scenes changed as given
#   check_log_quiet                   after a run of the demo: the log holds no complaint

scratch_game_copy() {
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  # The executable is copied, since the save folder follows its real path; the data is only read, so linked.
  cp "$1/quillmoor" "$work/"
  local entry name
  for entry in "$1"/*; do
    name=$(basename "$entry")
    [ "$name" = quillmoor ] || [ "$name" = save ] || ln -s "$entry" "$work/$name"
  done
  cd "$work" || exit 2
  log=save/Log.txt
}

fail() { echo "$1"; [ -f "$log" ] && cat "$log"; exit 1; }

check_replay_scenes() {
  local name actual
  name=$(basename "$1")
  shift
  grep -q "QUILLMOOR_INPUT refused" "$log" && fail "$name was refused"
  actual=$(sed -n 's/.*replay: frame \([0-9]*\) (turn [0-9]*): scene \(-\{0,1\}[0-9]*\)$/\1:\2/p' "$log" | xargs)
  [ "$actual" = "$*" ] || fail "$name: scene changes at frame:scene: $actual; expected: $*"
}

# A run of the demo that goes as it should logs only the kit's start line and the replay's own record: its
# event count, each change of scene and sub-state, and the note that a frame's loads outlasted their wait
# (a busy machine's, not the demo's: a run it spoils fails on its scene changes). Every other line is a
# complaint, a warning included, and fails the run.
check_log_quiet() {
  local record complaints
  record='replay: ([0-9]+ events|frame [0-9]+ \(turn [0-9]+\): (scene|sub-state) -?[0-9]+'
  record+='|turn [0-9]+: loads still going after [0-9]+ ms; the frame goes on)'
  complaints=$(grep -vE "^ *[0-9]+: (DxInit: [0-9]+x[0-9]+ on the |$record\$)" "$log")
  [ -z "$complaints" ] || fail "the log holds complaints:
$complaints"
}
