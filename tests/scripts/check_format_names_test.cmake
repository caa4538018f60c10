# Runs the naming check (scripts/check_format.sh --names) on a small made-up tree laid out
# as ours: a header of src/chip that only a chip source includes, through the link of the
# build's include/hq_chip_objects, and a test source. A bad constant in that header, a
# trailing underscore with no accessor or setter beside it (a comment that names it
# before a parenthesis is no accessor), a declaration whose parameter the definition
# names otherwise (only `new` apart, which a lax comparison passes), a bad name and a
# k-prefixed constant in the test are found, under their src/ and tests/ paths; members
# whose underscore makes room for an accessor or a setter pass, and so does the mended tree.
#   cmake -DSCRIPT=<check_format.sh> -DTIDY_CONFIG=<.clang-tidy> -DCXX=<compiler>
#         -DSCRATCH=<scratch folder> -P check_format_names_test.cmake

# A fresh tree `name`: the check and its rule, the files given as pairs (a path, then its
# lines joined by "|", with "@" for ";"), a build folder whose include/hq_chip_objects/chip links to src/chip,
# and compile commands for every .cpp, each seeing src/ only through that link.
function(make_tree name)
  set(root "${SCRATCH}/${name}")
  file(REMOVE_RECURSE "${root}")
  file(MAKE_DIRECTORY "${root}/scripts" "${root}/src/chip" "${root}/build/include/hq_chip_objects")
  file(COPY "${SCRIPT}" DESTINATION "${root}/scripts")
  file(COPY "${TIDY_CONFIG}" DESTINATION "${root}")
  file(CREATE_LINK "${root}/src/chip" "${root}/build/include/hq_chip_objects/chip" SYMBOLIC)
  set(path "")
  set(commands "")
  foreach(item ${ARGN})
    if(path STREQUAL "")
      set(path "${item}")
    else()
      string(REPLACE "|" "\n" text "${item}")
      string(REPLACE "@" ";" text "${text}")
      file(WRITE "${root}/${path}" "${text}\n")
      if(path MATCHES "\\.cpp$")
        if(commands)
          string(APPEND commands ",\n")
        endif()
        string(APPEND commands "{\"directory\": \"${root}/build\", \"file\": \"${root}/${path}\", "
               "\"command\": \"${CXX} -std=c++17 -I${root}/build/include/hq_chip_objects -c ${root}/${path}\"}")
      endif()
      set(path "")
    endif()
  endforeach()
  file(WRITE "${root}/build/compile_commands.json" "[\n${commands}\n]\n")
  # The check reads the constants from the files git knows.
  execute_process(COMMAND git init -q WORKING_DIRECTORY "${root}")
  execute_process(COMMAND git add -A WORKING_DIRECTORY "${root}")
endfunction()

# Runs the check on `name`; it must exit with `expected_code`, print every pattern given
# after PRINTS and none given after LACKS.
function(expect_check name expected_code)
  cmake_parse_arguments(ARG "" "" "PRINTS;LACKS" ${ARGN})
  execute_process(COMMAND bash "${SCRATCH}/${name}/scripts/check_format.sh" --names "${SCRATCH}/${name}/build"
                  RESULT_VARIABLE code OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT code EQUAL expected_code)
    message(FATAL_ERROR "${name}: exit ${code}, expected ${expected_code}:\n${output}")
  endif()
  foreach(pattern ${ARG_PRINTS})
    if(NOT output MATCHES "${pattern}")
      message(FATAL_ERROR "${name}: the report lacks \"${pattern}\":\n${output}")
    endif()
  endforeach()
  foreach(pattern ${ARG_LACKS})
    if(output MATCHES "${pattern}")
      message(FATAL_ERROR "${name}: the report has \"${pattern}\":\n${output}")
    endif()
  endforeach()
endfunction()

set(meter_source "#include \"chip/meter.hpp\"|int levelOf(const Meter& meter) { return meter.level()@ }")
make_tree(planted
    src/chip/meter.hpp "#pragma once|class Meter|{|public:|    static constexpr int BAD_CONSTANT = 1@|\
    int level() const { return level_@ }|    void setPeak(int newPeak) { peak_ = newPeak@ }|\
    int peakOf() const { return peak_ + spare_ + gain_@ }|private:|    int level_ = 0@|    int peak_ = 0@|    int spare_ = 0@|\
    // The gain (in steps) of the input.|    int gain_ = 0@|public:|    void scale(int factor)@|}@"
    src/chip/meter.cpp "${meter_source}|void Meter::scale(int newFactor) { level_ *= newFactor@ }"
    tests/chip/meter_test.cpp "#include \"chip/meter.hpp\"|constexpr int kLimit = 3@|int Bad_Name = kLimit@")
expect_check(planted 1
    PRINTS "  src/chip/meter.hpp:5:[0-9]+: warning: invalid case style for constexpr variable 'BAD_CONSTANT'"
           "  src/chip/meter.hpp:12:[0-9]+: warning: invalid case style for private member 'spare_'.*no method spare\\(\\) or setSpare\\(\\)"
           "  src/chip/meter.hpp:14:[0-9]+: warning: invalid case style for private member 'gain_'.*no method gain\\(\\) or setGain\\(\\)"
           "  src/chip/meter.hpp:16:[0-9]+: warning: function 'Meter::scale' has a definition with different parameter names[^\n]*: \\('factor'\\), in definition: \\('newFactor'\\)"
           "  tests/chip/meter_test.cpp:2:constexpr int kLimit = 3.: constant with a k prefix"
           "  tests/chip/meter_test.cpp:3:[0-9]+: warning: invalid case style for variable 'Bad_Name'"
    LACKS "level_" "peak_" "build/include")

make_tree(mended
    src/chip/meter.hpp "#pragma once|class Meter|{|public:|    static constexpr int badConstant = 1@|\
    int level() const { return level_@ }|    void setPeak(int newPeak) { peak_ = newPeak@ }|\
    int peakOf() const { return peak_ + spare@ }|private:|    int level_ = 0@|    int peak_ = 0@|    int spare = 0@|public:|\
    void scale(int factor)@|}@"
    src/chip/meter.cpp "${meter_source}|void Meter::scale(int factor) { level_ *= factor@ }"
    tests/chip/meter_test.cpp "#include \"chip/meter.hpp\"|constexpr int limit = 3@|int goodName = limit@")
expect_check(mended 0 PRINTS "Naming rule: 2 sources checked.")
