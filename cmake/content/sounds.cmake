# Demo sounds: the short synthesised effects (SE/) and looping music (BGM/) content/sounds/sounds.txt lists.
set(sounds_description ${CMAKE_SOURCE_DIR}/content/sounds/sounds.txt)
set(_sound_outputs)
file(STRINGS ${sounds_description} _sound_lines REGEX "^(effect|music) ")
foreach(line ${_sound_lines})
  string(REGEX REPLACE "^effect ([^ ]+).*" "SE/\\1.wav" line "${line}")
  string(REGEX REPLACE "^music ([^ ]+).*" "BGM/\\1.ogg" line "${line}")
  list(APPEND _sound_outputs ${GAME_DATA_DIR}/${line})
endforeach()
add_custom_command(
  OUTPUT ${_sound_outputs}
  COMMAND soundgen ${sounds_description} ${GAME_DATA_DIR}
  DEPENDS soundgen ${sounds_description}
  COMMENT "Synthesising demo sounds"
  VERBATIM)
set_property(GLOBAL APPEND PROPERTY QUILLMOOR_CONTENT_OUTPUTS ${_sound_outputs})
