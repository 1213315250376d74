# Talk content written by hand (content/talk/: scripts and character settings), copied into the data folder
# under talk/ at the same relative paths. The glob reconfigures when a file is added or removed.
file(GLOB_RECURSE talk_sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/content/talk
     ${CMAKE_SOURCE_DIR}/content/talk/*)
set(talk_outputs)
foreach(relative ${talk_sources})
  set(source ${CMAKE_SOURCE_DIR}/content/talk/${relative})
  set(output ${GAME_DATA_DIR}/talk/${relative})
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${output}
    DEPENDS ${source}
    COMMENT "Copying talk/${relative}"
    VERBATIM)
  list(APPEND talk_outputs ${output})
endforeach()
set_property(GLOBAL APPEND PROPERTY QUILLMOOR_CONTENT_OUTPUTS ${talk_outputs})
