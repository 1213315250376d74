# Demo sounds: short synthesised effects under SE/ and looping music under BGM/.
set(_sound_effects
  aqua_dash aqua_groundpunch bane biribiri bomb brakeblock crystalbreak directchange freeze gravitychange
  hpkaihuku ice lift_on menudecide menuopen page puni secretmoon stageclear stageonfocus stagestart
  switch_counton switchtimeend titledecide titlefocus
  # the puzzle stage's own effects
  1UP blockopen charge charge_end floorbrake floorbrake_first goal menufocus swing)
set(_sound_music title stageselect stage ending water_stage01 stage_athletic stage_athletic_w summerstage01
  summerstage01_w world04_sweet world04_sweet_w world04_water world04_water_w utukusisugitasekai
  utukusisugitasekai_w world06_castle world05_snow laststage invinsible shop stageclear epiloguetalk staffroll
  boss_world01 boss_world02 boss_world03 boss_world05 boss_world06 "Wendle goes to the moon")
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
