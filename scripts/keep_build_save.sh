# Sourced by the window checks. The game keeps its save folder beside the executable, so a check's run
# would write into the build's: keep_build_save <scratch folder> moves the build's save folder aside and
# puts it back when the check exits, dropping the run's own.
keep_build_save() {
  kept_save_folder=$1/save.kept
  [ -e build/game/save ] && mv build/game/save "$kept_save_folder"
  trap 'rm -rf build/game/save; if [ -e "$kept_save_folder" ]; then mv "$kept_save_folder" build/game/save; fi' EXIT
}
