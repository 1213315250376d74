# Packs the finished demo data folder into data.bin beside the executable, the archive the start-up mounts
# over "data". Runs after every content output is built; sets pack_outputs for content.cmake.
set(pack_archive ${GAME_OUT_DIR}/data.bin)
add_custom_command(OUTPUT ${pack_archive}
  COMMAND packtool ${GAME_DATA_DIR} ${pack_archive}
  DEPENDS packtool ${content_outputs}
  COMMENT "Packing ${GAME_DATA_DIR} into data.bin"
  VERBATIM)
set(pack_outputs ${pack_archive})
