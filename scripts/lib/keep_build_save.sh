# Sourced by the window checks. The game keeps its save folder beside the executable, so a check's run
# would write into the build's: keep_build_save <scratch folder> moves the build's save folder aside, and
# restore_build_save (call it when the check exits) drops the run's own and puts the build's back.
keep_build_save() {
  kept_save_folder=$1/save.kept
  if [ -e build/game/save ]; then mv build/game/save "$kept_save_folder"; fi
}

restore_build_save() {
  rm -rf build/game/save
  if [ -e "${kept_save_folder:-}" ]; then mv "$kept_save_folder" build/game/save; fi
}
