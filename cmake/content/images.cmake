# img/dot.bin from content/dot/dot.txt.
set(dot_description ${CMAKE_SOURCE_DIR}/content/dot/dot.txt)
set(dot_output ${GAME_DATA_DIR}/img/dot.bin)
add_custom_command(
  OUTPUT ${dot_output}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${GAME_DATA_DIR}/img
  COMMAND dotgen ${dot_description} ${dot_output}
  DEPENDS dotgen ${dot_description}
  COMMENT "Writing img/dot.bin")
set_property(GLOBAL APPEND PROPERTY QUILLMOOR_CONTENT_OUTPUTS ${dot_output})
