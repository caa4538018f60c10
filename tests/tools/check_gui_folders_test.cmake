# Runs tools/check_gui_folders.sh on small made-up GUI folders: includes that go one way
# pass; a cycle between two folders (also from a folder below one), a cycle through the
# files at the root and a sixteenth entry at the root fail, and the report names the
# includes on the cycle.
#   cmake -DCHECK=<check script> -DSCRATCH=<scratch folder> -P check_gui_folders_test.cmake

# A fresh GUI folder `name` of files given as pairs: a path, then its lines joined by "|".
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
      file(WRITE "${root}/${path}" "#pragma once\n${text}\n")
      set(path "")
    endif()
  endforeach()
endfunction()

# Runs the check on `name`; it must exit with `expected_code` and print every `pattern`.
function(expect_check name expected_code)
  execute_process(COMMAND bash "${CHECK}" "${SCRATCH}/${name}" RESULT_VARIABLE code OUTPUT_VARIABLE output
                  ERROR_VARIABLE output)
  if(NOT code EQUAL expected_code)
    message(FATAL_ERROR "${name}: exit ${code}, expected ${expected_code}:\n${output}")
  endif()
  foreach(pattern ${ARGN})
    string(FIND "${output}" "${pattern}" at)
    if(at LESS 0)
      message(FATAL_ERROR "${name}: the report lacks \"${pattern}\":\n${output}")
    endif()
  endforeach()
endfunction()

set(one_way
    main.cpp "#include \"gui/top/top.hpp\""
    top/top.hpp "#include \"gui/low/low.hpp\"|#include <gui/deep/deep.hpp>"
    top/sub/part.cpp "#include \"gui/low/low.hpp\"|// #include \"gui/main.hpp\""
    low/low.hpp "#include \"model/song.hpp\"|#include \"gui/low/other.hpp\""
    low/other.hpp "struct Other;")
make_tree(one_way ${one_way})
expect_check(one_way 0 "2 sub-folders without an include cycle, 3 entries at the root")

make_tree(two_folders ${one_way} low/back.cpp "#include \"gui/top/sub/part.hpp\"")
expect_check(two_folders 1 "Include cycle between low, top:" "  low -> top:\n    low/back.cpp includes gui/top/sub/part.hpp"
             "  top -> low:\n    top/sub/part.cpp includes gui/low/low.hpp\n    top/top.hpp includes gui/low/low.hpp")

make_tree(through_root ${one_way} low/helper.cpp "  #  include \"gui/helper.hpp\"" helper.hpp "struct Helper;")
expect_check(through_root 1 "Include cycle between (root), low, top:" "  low -> (root):\n    low/helper.cpp includes gui/helper.hpp"
             "  (root) -> top:")

set(crowded "")
foreach(n RANGE 1 16)
  list(APPEND crowded "file_${n}.hpp" "struct File${n};")
endforeach()
make_tree(crowded ${crowded})
expect_check(crowded 1 "src/gui holds 16 entries at its root (at most 15):" "  file_9.hpp")
make_tree(full ${crowded})
file(REMOVE "${SCRATCH}/full/file_16.hpp")
expect_check(full 0 "15 entries at the root")
