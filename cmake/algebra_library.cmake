# The program's one library: everything but the front-ends, in its layers from the bottom up
# (console, state, screens/drills/results, flow). The including project sets ALGEBRA_ROOT (the
# source tree) and ALGEBRA_GLYPH_SOURCE (the generated glyph table).
file(GLOB_RECURSE ALGEBRA_SOURCES CONFIGURE_DEPENDS
  ${ALGEBRA_ROOT}/console/*.cpp ${ALGEBRA_ROOT}/state/*.cpp ${ALGEBRA_ROOT}/screens/*.cpp
  ${ALGEBRA_ROOT}/drills/*.cpp ${ALGEBRA_ROOT}/results/*.cpp ${ALGEBRA_ROOT}/flow/*.cpp)
add_library(algebra_lib STATIC ${ALGEBRA_SOURCES} ${ALGEBRA_GLYPH_SOURCE})
target_include_directories(algebra_lib PUBLIC ${ALGEBRA_ROOT})
