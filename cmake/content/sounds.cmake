# Demo sounds: short synthesised effects under SE/ and looping music under BGM/.
set(_sound_effects
  aqua_dash aqua_groundpunch bane biribiri bomb brakeblock crystalbreak directchange freeze gravitychange
  hpkaihuku ice lift_on menudecide menuopen page puni secretmoon stageclear stageonfocus stagestart
  switch_counton switchtimeend titledecide titlefocus)
set(_sound_music title stageselect stage ending)
set(_sound_outputs)
foreach(name ${_sound_effects})
  list(APPEND _sound_outputs ${GAME_DATA_DIR}/SE/${name}.wav)
endforeach()
foreach(name ${_sound_music})
  list(APPEND _sound_outputs ${GAME_DATA_DIR}/BGM/${name}.ogg)
endforeach()
add_custom_command(
  OUTPUT ${_sound_outputs}
  COMMAND soundgen ${GAME_DATA_DIR}
  DEPENDS soundgen
  COMMENT "Synthesising demo sounds"
  VERBATIM)
set_property(GLOBAL APPEND PROPERTY QUILLMOOR_CONTENT_OUTPUTS ${_sound_outputs})
