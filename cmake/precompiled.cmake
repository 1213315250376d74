# Precompiled headers (QUILLMOOR_PCH). Parsing the standard library's headers is much of a short translation
# unit's compile time here, so with the option on, each library, tool and program takes them from one
# precompiled header instead of reading them again (a test file's time goes mostly into code generation, and
# GoogleTest in the header cost more to load than it saved). Off by default: each file then compiles
# as it stands, so a missing include shows; the sanitizer build of the test command keeps it off for that.
set(QUILLMOOR_PCH_STD_HEADERS
  <algorithm> <array> <atomic> <chrono> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring> <functional>
  <limits> <map> <memory> <mutex> <optional> <set> <span> <stdexcept> <string> <string_view> <unordered_map>
  <utility> <vector>)

# The sanitizer build gives its libraries, tests and fuzz targets flags of their own (optimisation, coverage),
# which one shared header cannot match; it compiles each file as it stands.
if(QUILLMOOR_PCH AND QUILLMOOR_SANITIZE)
  message(STATUS "QUILLMOOR_PCH is ignored in the sanitizer build")
  set(QUILLMOOR_PCH OFF)
endif()

# The standard headers, compiled once with the flags every g++ target of a build shares (targets differ only
# in definitions and include folders, which leave these headers alone).
if(QUILLMOOR_PCH)
  add_library(quillmoor_pch_std OBJECT ${CMAKE_CURRENT_LIST_DIR}/pch_anchor.cpp)
  target_precompile_headers(quillmoor_pch_std PRIVATE ${QUILLMOOR_PCH_STD_HEADERS})
  target_link_libraries(quillmoor_pch_std PRIVATE Threads::Threads)
  # A header that cannot be used (flags that differ) is then reported rather than silently parsed again.
  add_compile_options(-Winvalid-pch)
endif()

function(quillmoor_use_std_pch target)  # a library, tool or program of our own
  if(NOT QUILLMOOR_PCH)
    return()
  endif()
  # SDL's compile flags define _REENTRANT, which a header compiled without it cannot serve: a target that
  # compiles against SDL (the kit) has its own.
  get_target_property(libraries ${target} LINK_LIBRARIES)
  if("PkgConfig::SDL2" IN_LIST libraries)
    target_precompile_headers(${target} PRIVATE ${QUILLMOOR_PCH_STD_HEADERS})
  else()
    target_precompile_headers(${target} REUSE_FROM quillmoor_pch_std)
  endif()
endfunction()

# Gives the standard headers to each executable and library made in a folder and the folders under it.
function(quillmoor_use_pch_in_folder folder)
  if(NOT QUILLMOOR_PCH)
    return()
  endif()
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY)$")
      quillmoor_use_std_pch(${target})
    endif()
  endforeach()
  get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(subfolder ${subfolders})
    quillmoor_use_pch_in_folder(${subfolder})
  endforeach()
endfunction()
