# The warnings every build of the project compiles with, the web page's included; with
# ALGEBRA_WERROR they are errors, as CI builds.
add_compile_options(-Wall -Wextra -Wshadow -Wconversion -Wpedantic -Wold-style-cast
                    -Wnon-virtual-dtor -Woverloaded-virtual -Wnull-dereference -Wdouble-promotion)
# GCC's -Wconversion leaves signedness out in C++; clang's takes it in. Held to GCC's measure in
# every build: the screen's cells and pixels are counted and indexed with int, and a cast on
# every index would hide the arithmetic, where a conversion that may change a value is found
# by both.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  add_compile_options(-Wno-sign-conversion)
endif()
option(ALGEBRA_WERROR "Treat compiler warnings as errors (CI builds this way)" OFF)
if(ALGEBRA_WERROR)
  add_compile_options(-Werror)
endif()
