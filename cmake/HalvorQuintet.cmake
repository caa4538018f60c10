# Every source folder becomes an object library named hq_<folder>_objects; the
# subsystem libraries (hq_model, hq_engine, ...) are made of those objects.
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

# hq_object_library(<name> <folder> [LINKS deps...])
function(hq_object_library name dir)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  hq_glob_sources(sources "${dir}")
  if(NOT sources)
    set(sources "${HQ_EMPTY_SOURCE}")
  endif()
  add_library(${name} OBJECT ${sources})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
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
