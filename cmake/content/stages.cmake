# Stage files: every content/stages/<world>_<stage>.txt becomes stage/<world>_<stage>.dsm. The .solution
# files beside them stay out of the data.
quillmoor_compile_stages(${CMAKE_SOURCE_DIR}/content/stages ${GAME_DATA_DIR}/stage stage_outputs)
set_property(GLOBAL APPEND PROPERTY QUILLMOOR_CONTENT_OUTPUTS ${stage_outputs})
