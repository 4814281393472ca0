# The program's library, one target per layer, each linking only the layers below it:
#
#   algebra_flow -> algebra_drills, algebra_results -> algebra_screens -> algebra_state
#                -> algebra_console
#
# algebra_lib is the whole library (the top layer and, through it, every one below). The
# including project sets ALGEBRA_ROOT (the source tree) and ALGEBRA_GLYPH_SOURCE (the generated
# glyph table).
#
# A target does not see the source tree: it sees an include root of its own in the build tree,
# holding links to its own folders only, and the roots of what it links. So `#include
# "flow/flow.h"` from console/ is not found, and a layer that needs one above it fails to build.

# Gives TARGET an include root that holds links to the folders or single headers FOLDERS (paths
# below ALGEBRA_ROOT); it is handed on to whatever links TARGET.
function(algebra_include_root target)
  set(root ${CMAKE_BINARY_DIR}/include_roots/${target})
  foreach(folder ${ARGN})
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${ALGEBRA_ROOT}/${folder} ${root}/${folder} SYMBOLIC)
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()

# A library made of every .cpp in FOLDER (so a new file needs no edit here) and SOURCES, seeing
# FOLDER and the layers in LINKS. A folder with headers only makes an interface library.
# EXCLUDE names files of the folder that belong to another target (a program's own files).
function(algebra_folder_library target folder)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "LINKS;SOURCES;EXCLUDE")
  file(GLOB sources CONFIGURE_DEPENDS ${ALGEBRA_ROOT}/${folder}/*.cpp)
  foreach(file ${arg_EXCLUDE})
    list(REMOVE_ITEM sources ${ALGEBRA_ROOT}/${folder}/${file})
  endforeach()
  list(APPEND sources ${arg_SOURCES})
  if(sources)
    add_library(${target} STATIC ${sources})
    target_link_libraries(${target} PUBLIC ${arg_LINKS})
  else()
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE ${arg_LINKS})
  endif()
  algebra_include_root(${target} ${folder})
endfunction()

algebra_folder_library(algebra_console console SOURCES ${ALGEBRA_GLYPH_SOURCE})
algebra_folder_library(algebra_state state LINKS algebra_console)
algebra_folder_library(algebra_screens screens LINKS algebra_state)
algebra_folder_library(algebra_drills drills LINKS algebra_screens)
algebra_folder_library(algebra_results results LINKS algebra_screens)
algebra_folder_library(algebra_flow flow LINKS algebra_drills algebra_results)

add_library(algebra_lib INTERFACE)
target_link_libraries(algebra_lib INTERFACE algebra_flow)

# The headers directly in frontends/ that every front-end may use (its command line).
add_library(algebra_frontend_common INTERFACE)
file(GLOB ALGEBRA_FRONTEND_HEADERS CONFIGURE_DEPENDS RELATIVE ${ALGEBRA_ROOT}
     ${ALGEBRA_ROOT}/frontends/*.h)
algebra_include_root(algebra_frontend_common ${ALGEBRA_FRONTEND_HEADERS})
