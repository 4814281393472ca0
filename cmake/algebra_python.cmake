# The tests start their Python scripts by the hundred. Where the python3 found on the PATH is a
# launcher (pyenv's shims run a shell script and pyenv itself before the interpreter, some 80 ms
# of CPU a start), the interpreter it stands for is named instead, so that every test starts it
# directly. Where python3 is the interpreter itself, nothing changes.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_FOUND)
  execute_process(COMMAND "${Python3_EXECUTABLE}" -c "import sys; print(sys.executable)"
                  OUTPUT_VARIABLE algebra_python RESULT_VARIABLE algebra_python_failed
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT algebra_python_failed AND IS_ABSOLUTE "${algebra_python}" AND EXISTS "${algebra_python}"
     AND NOT algebra_python STREQUAL Python3_EXECUTABLE)
    set(Python3_EXECUTABLE "${algebra_python}" CACHE FILEPATH "The Python interpreter itself" FORCE)
    set(Python3_EXECUTABLE "${algebra_python}")
    find_package(Python3 COMPONENTS Interpreter)
  endif()
endif()
