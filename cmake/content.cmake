# The demo content: each file in cmake/content/ adds the rules of one generator, writing into
# ${GAME_DATA_DIR} and appending its outputs to the global property QUILLMOOR_CONTENT_OUTPUTS.
# cmake/pack.cmake then packs the finished folder into the archive the start-up mounts; the files the start-up
# reads beside the executable are copied there last.
set(GAME_DATA_DIR ${GAME_OUT_DIR}/data)
file(MAKE_DIRECTORY ${GAME_DATA_DIR})
set_property(GLOBAL PROPERTY QUILLMOOR_CONTENT_OUTPUTS "")
file(GLOB content_rules CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/content/*.cmake)
foreach(rules ${content_rules})
  include(${rules})
endforeach()
get_property(content_outputs GLOBAL PROPERTY QUILLMOOR_CONTENT_OUTPUTS)
include(${CMAKE_SOURCE_DIR}/cmake/pack.cmake OPTIONAL)

# The files the start-up reads beside the executable (content/game_folder/: Version.dat), copied as they are
# into the game folder, outside the archive.
file(GLOB game_folder_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/game_folder/*)
set(game_folder_outputs)
foreach(source ${game_folder_sources})
  get_filename_component(name ${source} NAME)
  add_custom_command(
    OUTPUT ${GAME_OUT_DIR}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${GAME_OUT_DIR}/${name}
    DEPENDS ${source}
    COMMENT "Copying ${name} beside the executable"
    VERBATIM)
  list(APPEND game_folder_outputs ${GAME_OUT_DIR}/${name})
endforeach()
add_custom_target(content ALL DEPENDS ${content_outputs} ${pack_outputs} ${game_folder_outputs})
add_dependencies(quillmoor content)
