# Compiles small made-up sources with the compile options the build gives our libraries:
# a constructor parameter named like the member it initialises is reported as shadowing
# it, and fails the compile where the build makes warnings errors (HQ_WERROR); the same
# class with the parameter renamed compiles without a word; and the same shadowing in a
# header from a system include folder (as the system's, Qt's and GoogleTest's headers
# come in) is not reported.
#   cmake -DCXX=<compiler> -DFLAGS=<file setting flags> -DWERROR=<ON|OFF>
#         -DWORK=<scratch folder> -P warning_flags_test.cmake
cmake_policy(VERSION 3.25)
include("${FLAGS}")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/outside")
set(shadowing "struct Meter\n{\n    explicit Meter(int level) : level(level) {}\n    int level;\n};\n")
set(renamed "struct Meter\n{\n    explicit Meter(int newLevel) : level(newLevel) {}\n    int level;\n};\n")
file(WRITE "${WORK}/shadowing.cpp" "${shadowing}")
file(WRITE "${WORK}/renamed.cpp" "${renamed}")
file(WRITE "${WORK}/outside/meter.hpp" "#pragma once\n${shadowing}")
file(WRITE "${WORK}/outside.cpp" "#include <meter.hpp>\n")

if(NOT "-Wshadow" IN_LIST flags)
  message(FATAL_ERROR "The build's compile options lack -Wshadow: ${flags}")
endif()

# Compiles `source` with the build's options; sets `code` and `output` in the caller.
function(compile source)
  execute_process(COMMAND "${CXX}" -std=c++17 -fsyntax-only ${flags} ${ARGN} "${WORK}/${source}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE text ERROR_VARIABLE text)
  set(code "${result}" PARENT_SCOPE)
  set(output "${text}" PARENT_SCOPE)
endfunction()

compile(shadowing.cpp)
if(NOT output MATCHES "level.*shadows a member")
  message(FATAL_ERROR "A parameter that hides its member passes unreported (exit ${code}):\n${output}")
endif()
if(WERROR AND code EQUAL 0)
  message(FATAL_ERROR "A parameter that hides its member only warns, though warnings are errors:\n${output}")
elseif(NOT WERROR AND NOT code EQUAL 0)
  message(FATAL_ERROR "A warning fails the compile, though warnings are not errors:\n${output}")
endif()

compile(renamed.cpp)
if(NOT code EQUAL 0 OR NOT output STREQUAL "")
  message(FATAL_ERROR "The renamed parameter does not compile cleanly (exit ${code}):\n${output}")
endif()

compile(outside.cpp -isystem "${WORK}/outside")
if(NOT code EQUAL 0 OR NOT output STREQUAL "")
  message(FATAL_ERROR "A system header's shadowing is reported (exit ${code}):\n${output}")
endif()
message(STATUS "Shadowing parameters are reported (warnings are errors: ${WERROR}); system headers are not")
