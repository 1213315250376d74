# Demo fonts: "LFW" tables and their TGA sheets rasterised from IPA Gothic into the data folder's root,
# where the game set-up and the talk engine load them by bare name.
set(QUILLMOOR_FONT_FILE /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf)
set(font_charsets ${CMAKE_SOURCE_DIR}/content/fonts/charset.txt)
set(demo_fonts "font:26" "font_shortm:26" "font_stasel:26" "font_stasel_s:26" "font_rubi:12")
foreach(entry ${demo_fonts})
  string(REPLACE ":" ";" parts ${entry})
  list(GET parts 0 name)
  list(GET parts 1 size)
  add_custom_command(
    OUTPUT ${GAME_DATA_DIR}/${name}.lfw ${GAME_DATA_DIR}/${name}_00.tga
    COMMAND fontgen ${QUILLMOOR_FONT_FILE} ${size} ${GAME_DATA_DIR}/${name}.lfw ${font_charsets}
    DEPENDS fontgen ${font_charsets}
    COMMENT "Rasterising ${name}.lfw at ${size} px"
    VERBATIM)
  set_property(GLOBAL APPEND PROPERTY QUILLMOOR_CONTENT_OUTPUTS
    ${GAME_DATA_DIR}/${name}.lfw ${GAME_DATA_DIR}/${name}_00.tga)
endforeach()
