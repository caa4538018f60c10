# Runs the ".." check of layer_includes.cmake on small made-up source folders: includes by
# "<folder>/<file>" pass, also with ".." in a comment or a string; an include that climbs
# by "..", at the start of the path or inside it, fails and the report names the file.
#   cmake -DCHECK=<layer_includes.cmake> -DSCRATCH=<scratch folder> -P layer_includes_check_test.cmake

# A fresh source folder `name` of files given as pairs: a path, then its lines joined by "|".
function(make_tree name)
  set(root "${SCRATCH}/${name}")
  file(REMOVE_RECURSE "${root}")
  file(MAKE_DIRECTORY "${root}")
  set(path "")
  foreach(item ${ARGN})
    if(path STREQUAL "")
      set(path "${item}")
    else()
      string(REPLACE "|" "\n" text "${item}")
      file(WRITE "${root}/${path}" "${text}\n")
      set(path "")
    endif()
  endforeach()
endfunction()

# Runs the check on `name`; it must pass (0) or fail (1) and print every `pattern`.
function(expect_check name expected)
  execute_process(COMMAND "${CMAKE_COMMAND}" -DSRC=${SCRATCH}/${name} -DSCAN_ONLY=ON -P "${CHECK}"
                  RESULT_VARIABLE code OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT code EQUAL expected)
    message(FATAL_ERROR "${name}: exit ${code}, expected ${expected}:\n${output}")
  endif()
  foreach(pattern ${ARGN})
    string(FIND "${output}" "${pattern}" at)
    if(at LESS 0)
      message(FATAL_ERROR "${name}: the report lacks \"${pattern}\":\n${output}")
    endif()
  endforeach()
endfunction()

set(clean
    model/step.hpp "#pragma once|#include <array>|#include \"model/bookmark.hpp\""
    model/step.cpp "#include \"model/step.hpp\"|// not #include \"../io/byte_buffer.hpp\"|const char* up = \"../\";"
    io/byte_buffer.hpp "#pragma once|struct ByteBuffer;")
make_tree(clean ${clean})
expect_check(clean 0 "3 sources include without \"..\"")

make_tree(climbing ${clean} model/step.cpp "#include \"model/step.hpp\"|#include \"../io/byte_buffer.hpp\"")
expect_check(climbing 1 "src/model/step.cpp: #include \"../io/byte_buffer.hpp\"")

make_tree(inside ${clean} model/step.hpp "#pragma once|  #  include <model/../io/byte_buffer.hpp>")
expect_check(inside 1 "src/model/step.hpp: #  include <model/../io/byte_buffer.hpp>")
