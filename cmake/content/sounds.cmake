# Demo sounds: the synthesised effects (SE/), voices (voice/) and music (BGM/) content/sounds/sounds.txt
# lists. The output names come from the list, so editing it reconfigures.
set(sounds_description ${CMAKE_SOURCE_DIR}/content/sounds/sounds.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${sounds_description})
set(_sound_outputs)
file(STRINGS ${sounds_description} _sound_lines REGEX "^(effect|voice|music) ")
foreach(line ${_sound_lines})
  # A name is one word, or any text in double quotes.
  if(NOT line MATCHES "^(effect|voice|music) \"([^\"]*)\"")
    string(REGEX MATCH "^(effect|voice|music) ([^ ]+)" line "${line}")
  endif()
  if(CMAKE_MATCH_1 STREQUAL "effect")
    list(APPEND _sound_outputs "${GAME_DATA_DIR}/SE/${CMAKE_MATCH_2}.wav")
  elseif(CMAKE_MATCH_1 STREQUAL "voice")
    list(APPEND _sound_outputs "${GAME_DATA_DIR}/voice/${CMAKE_MATCH_2}.wav")
  else()
    list(APPEND _sound_outputs "${GAME_DATA_DIR}/BGM/${CMAKE_MATCH_2}.ogg")
  endif()
endforeach()
add_custom_command(
  OUTPUT ${_sound_outputs}
  COMMAND soundgen ${sounds_description} ${GAME_DATA_DIR}
  DEPENDS soundgen ${sounds_description}
  COMMENT "Synthesising demo sounds"
  VERBATIM)
set_property(GLOBAL APPEND PROPERTY QUILLMOOR_CONTENT_OUTPUTS ${_sound_outputs})
