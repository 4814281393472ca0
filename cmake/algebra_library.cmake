# The program's one library: everything but the front-ends. The including project sets
# ALGEBRA_ROOT (the source tree) and ALGEBRA_GLYPH_SOURCE (the generated glyph table).
file(GLOB_RECURSE ALGEBRA_SOURCES CONFIGURE_DEPENDS
  ${ALGEBRA_ROOT}/console/*.cpp ${ALGEBRA_ROOT}/core/*.cpp ${ALGEBRA_ROOT}/screens/*.cpp
  ${ALGEBRA_ROOT}/drills/*.cpp ${ALGEBRA_ROOT}/results/*.cpp)
add_library(algebra_lib STATIC ${ALGEBRA_SOURCES} ${ALGEBRA_GLYPH_SOURCE})
target_include_directories(algebra_lib PUBLIC ${ALGEBRA_ROOT})
