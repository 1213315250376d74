# The demo content: each file in cmake/content/ adds the rules of one generator, writing into
# ${GAME_DATA_DIR} and appending its outputs to the global property QUILLMOOR_CONTENT_OUTPUTS.
# cmake/pack.cmake then packs the finished folder into the archive the start-up mounts.
set(GAME_DATA_DIR ${GAME_OUT_DIR}/data)
file(MAKE_DIRECTORY ${GAME_DATA_DIR})
set_property(GLOBAL PROPERTY QUILLMOOR_CONTENT_OUTPUTS "")
file(GLOB content_rules CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/content/*.cmake)
foreach(rules ${content_rules})
  include(${rules})
endforeach()
get_property(content_outputs GLOBAL PROPERTY QUILLMOOR_CONTENT_OUTPUTS)
include(${CMAKE_SOURCE_DIR}/cmake/pack.cmake OPTIONAL)
add_custom_target(content ALL DEPENDS ${content_outputs} ${pack_outputs})
add_dependencies(quillmoor content)
