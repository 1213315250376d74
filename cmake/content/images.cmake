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

# The demo images and the sheets dot.txt names, drawn by imagegen.
set(images_description ${CMAKE_SOURCE_DIR}/content/images/images.txt)
set(images_font /usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf)
set(images_outputs)
file(STRINGS ${images_description} image_lines REGEX "^image ")
foreach(image_line ${image_lines})
  string(REGEX REPLACE "^image ([^ ]+) .*" "\\1" image_path "${image_line}")
  list(APPEND images_outputs ${GAME_DATA_DIR}/${image_path})
endforeach()
file(STRINGS ${dot_description} dot_sheet_lines REGEX "^sheet ")
foreach(sheet_line ${dot_sheet_lines})
  string(REGEX REPLACE "^sheet ([^ ]+) .*" "\\1" sheet_path "${sheet_line}")
  list(APPEND images_outputs ${GAME_DATA_DIR}/${sheet_path})
endforeach()
# A sheet that images.txt draws itself is listed by both.
list(REMOVE_DUPLICATES images_outputs)
add_custom_command(
  OUTPUT ${images_outputs}
  COMMAND imagegen ${images_description} ${dot_description} ${images_font} ${GAME_DATA_DIR}
  DEPENDS imagegen ${images_description} ${dot_description}
  COMMENT "Drawing the demo images and sprite sheets")
set_property(GLOBAL APPEND PROPERTY QUILLMOOR_CONTENT_OUTPUTS ${images_outputs})
