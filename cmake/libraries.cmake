# The kit and game libraries with the system packages they link, shared by every build of the project (the
# fuzz targets link them in the sanitizer build), so a new dependency is added here once.
get_filename_component(quillmoor_root ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)

find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile vorbisenc vorbis ogg)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
pkg_check_modules(LUA REQUIRED IMPORTED_TARGET lua5.3-c++)
find_package(Threads REQUIRED)

# The platform layer: the only library that sees SDL, libpng, vorbis, curl and iconv.
file(GLOB_RECURSE KIT_SOURCES CONFIGURE_DEPENDS ${quillmoor_root}/kit/*.cpp)
add_library(kit STATIC ${KIT_SOURCES})
target_include_directories(kit PUBLIC ${quillmoor_root})
# libcurl is opened at run time by the first HTTP request (kit/http.cpp), so only its headers are used here.
target_include_directories(kit PRIVATE ${CURL_INCLUDE_DIRS})
target_link_libraries(kit
  PRIVATE PkgConfig::SDL2 PkgConfig::PNG PkgConfig::VORBISFILE PkgConfig::ZLIB ${CMAKE_DL_LIBS}
  PUBLIC Threads::Threads)

# The game's own code, one library, in floors (a test checks that none includes from a floor above it): the
# engine, which knows no game; the records every scene shares; the stage world; the talk engine; the scenes;
# the shell on top, which alone knows every scene.
file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS
  ${quillmoor_root}/engine/*.cpp ${quillmoor_root}/records/*.cpp ${quillmoor_root}/stageworld/*.cpp
  ${quillmoor_root}/advtalk/*.cpp ${quillmoor_root}/gameflow/*.cpp ${quillmoor_root}/shell/*.cpp)
add_library(game STATIC ${GAME_SOURCES})
target_include_directories(game PUBLIC ${quillmoor_root})
target_link_libraries(game PUBLIC kit PkgConfig::LUA Threads::Threads)
