# Every source folder becomes an object library named hq_<folder>_objects; the layer
# libraries (hq_model, hq_chip, hq_io, ...) are made of those objects.
# Sources are found by glob so that adding a file needs no edit here.

set(HQ_EMPTY_SOURCE "${CMAKE_BINARY_DIR}/hq_empty.cpp")
if(NOT EXISTS "${HQ_EMPTY_SOURCE}")
  file(WRITE "${HQ_EMPTY_SOURCE}" "// Keeps a library without sources of its own buildable.\n")
endif()

function(hq_glob_sources out dir)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS
       "${dir}/*.cpp" "${dir}/*.hpp" "${dir}/*.h" "${dir}/*.c")
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# hq_include_folders(<target> <folder>...): the target (and whoever links it) includes
# headers from these top folders of src/ only, written as "<folder>/<file>". The folder
# include/<target> of the build tree holds one link per folder to src/<folder>, and is
# the target's only include path into src/, so an include from any other folder does
# not compile.
function(hq_include_folders target)
  set(view "${PROJECT_BINARY_DIR}/include/${target}")
  file(MAKE_DIRECTORY "${view}")
  file(GLOB present LIST_DIRECTORIES true "${view}/*")
  foreach(entry ${present})
    get_filename_component(folder "${entry}" NAME)
    if(NOT folder IN_LIST ARGN)
      file(REMOVE "${entry}")
    endif()
  endforeach()
  foreach(folder ${ARGN})
    if(NOT IS_DIRECTORY "${PROJECT_SOURCE_DIR}/src/${folder}")
      message(FATAL_ERROR "hq_include_folders(${target}): no folder src/${folder}")
    endif()
    if(NOT EXISTS "${view}/${folder}")
      file(CREATE_LINK "${PROJECT_SOURCE_DIR}/src/${folder}" "${view}/${folder}" SYMBOLIC)
    endif()
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE "${view}")
  else()
    target_include_directories(${target} PUBLIC "${view}")
  endif()
endfunction()

# hq_object_library(<name> <folder> [USES folders...] [LINKS deps...]): the sources of
# src/<folder>; they include from their own folder and the folders listed after USES.
function(hq_object_library name dir)
  cmake_parse_arguments(ARG "" "" "USES;LINKS" ${ARGN})
  hq_glob_sources(sources "${dir}")
  if(NOT sources)
    set(sources "${HQ_EMPTY_SOURCE}")
  endif()
  add_library(${name} OBJECT ${sources})
  get_filename_component(own "${dir}" NAME)
  hq_include_folders(${name} ${own} ${ARG_USES})
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  set_target_properties(${name} PROPERTIES AUTOMOC ON POSITION_INDEPENDENT_CODE ON)
endfunction()

# The tests labelled "threads" run threads of their own; the ThreadSanitizer build runs them.
add_custom_target(hq_thread_tests)

# hq_test(<name> <folder> LINKS deps...): one GoogleTest program per test folder.
function(hq_test name dir)
  cmake_parse_arguments(ARG "" "" "LINKS;LABELS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.hpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/src" "${PROJECT_SOURCE_DIR}/tests")
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} GTest::gtest GTest::gtest_main Threads::Threads)
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  if("threads" IN_LIST ARG_LABELS)
    add_dependencies(hq_thread_tests ${name})
  endif()
  gtest_discover_tests(${name}
    WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "${ARG_LABELS}")
endfunction()
