# A library includes from its own folder and the folders of the layers below it only.
# First, no source under src/ includes by a path with "..": from a folder a library sees,
# such a path climbs to the real src/ and reaches every other folder. Then each case
# compiles a one-line source that includes one header, with the include directories the
# build gives one library, and expects it to compile or to fail because the header is not
# found. Every header below includes nothing but the standard library, so a case that
# compiles says that the path is open, and one that fails says no more than that the
# header was not found.
#   cmake -DCXX=<compiler> -DSRC=<src folder> -DDIRS=<file setting dirs_<library>>
#         -DWORK=<scratch folder> -P layer_includes.cmake
#   cmake -DSRC=<src folder> -DSCAN_ONLY=ON -P layer_includes.cmake   (the ".." check alone)
file(GLOB_RECURSE sources "${SRC}/*.cpp" "${SRC}/*.hpp" "${SRC}/*.h" "${SRC}/*.c")
set(climbing "")
foreach(source ${sources})
  file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*/)?\\.\\./")
  file(RELATIVE_PATH name "${SRC}" "${source}")
  foreach(line ${lines})
    string(STRIP "${line}" line)
    string(APPEND climbing "  src/${name}: ${line}\n")
  endforeach()
endforeach()
if(climbing)
  message(FATAL_ERROR "Includes by a path with \"..\" pass by the layers; include \"<folder>/<file>\":\n${climbing}")
endif()
list(LENGTH sources count)
message(STATUS "${count} sources include without \"..\"")
if(SCAN_ONLY)
  return()
endif()

include("${DIRS}")

# library                header                                    compiles
set(cases
    "hq_model_objects        model/bookmark.hpp                        yes"
    "hq_model_objects        io/byte_buffer.hpp                        no"
    "hq_model_objects        instrument/instrument_sequence_loop.hpp   no"
    "hq_model_objects        chip/adpcm_a_decoder.hpp                  no"
    "hq_model_objects        playback/jam_key.hpp                      no"
    "hq_instrument_objects   model/bookmark.hpp                        yes"
    "hq_instrument_objects   instrument/instrument_sequence_loop.hpp   yes"
    "hq_instrument_objects   io/byte_buffer.hpp                        no"
    "hq_chip_objects         chip/adpcm_a_decoder.hpp                  yes"
    "hq_chip_objects         model/bookmark.hpp                        no"
    "hq_chip_objects         playback/jam_key.hpp                      no"
    "hq_playback_objects     chip/adpcm_a_decoder.hpp                  yes"
    "hq_playback_objects     model/bookmark.hpp                        yes"
    "hq_playback_objects     instrument/instrument_sequence_loop.hpp   yes"
    "hq_playback_objects     audio/midi_message.hpp                    no"
    "hq_playback_objects     settings/shortcut_action.hpp              no"
    "hq_playback_objects     io/byte_buffer.hpp                        no"
    "hq_audio_objects        chip/adpcm_a_decoder.hpp                  yes"
    "hq_audio_objects        playback/jam_key.hpp                      no"
    "hq_settings_objects     playback/jam_key.hpp                      yes"
    "hq_settings_objects     chip/adpcm_a_decoder.hpp                  no"
    "hq_settings_objects     model/bookmark.hpp                        no"
    "hq_settings_objects     instrument/instrument_sequence_loop.hpp   no"
    "hq_settings_objects     audio/midi_message.hpp                    no"
    "hq_settings_objects     io/byte_buffer.hpp                        no"
    "hq_settings_objects     controller/order_checks.hpp               no"
    "hq_io_objects           io/byte_buffer.hpp                        yes"
    "hq_io_objects           model/bookmark.hpp                        yes"
    "hq_io_objects           instrument/instrument_sequence_loop.hpp   yes"
    "hq_io_objects           chip/adpcm_a_decoder.hpp                  no"
    "hq_io_objects           playback/jam_key.hpp                      no"
    "hq_io_objects           settings/shortcut_action.hpp              no"
    "hq_controller_objects   io/byte_buffer.hpp                        yes"
    "hq_controller_objects   settings/shortcut_action.hpp              yes"
    "hq_controller_objects   playback/jam_key.hpp                      yes"
    "hq_controller_objects   audio/midi_message.hpp                    yes"
    "hq_controller_objects   gui/main_window/main_window.hpp           no")

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(failures "")
set(index 0)
foreach(case ${cases})
  string(REGEX REPLACE " +" ";" fields "${case}")
  list(GET fields 0 library)
  list(GET fields 1 header)
  list(GET fields 2 compiles)
  if(NOT EXISTS "${SRC}/${header}")
    message(FATAL_ERROR "no header src/${header}: the case \"${case}\" tests nothing")
  endif()
  if(NOT DEFINED "dirs_${library}")
    message(FATAL_ERROR "no include directories for ${library}")
  endif()

  math(EXPR index "${index} + 1")
  set(probe "${WORK}/probe_${index}.cpp")
  file(WRITE "${probe}" "#include \"${header}\"\n")
  set(flags "")
  foreach(dir ${dirs_${library}})
    list(APPEND flags "-I${dir}")
  endforeach()
  execute_process(COMMAND "${CXX}" -std=c++17 -fsyntax-only ${flags} "${probe}" RESULT_VARIABLE code
                  OUTPUT_VARIABLE output ERROR_VARIABLE output)

  string(REGEX REPLACE "([.+])" "\\\\\\1" headerPattern "${header}")
  if(compiles STREQUAL "yes" AND NOT code EQUAL 0)
    string(APPEND failures "${library} cannot include ${header}:\n${output}\n")
  elseif(compiles STREQUAL "no" AND code EQUAL 0)
    string(APPEND failures "${library} includes ${header}, a folder it must not see\n")
  elseif(compiles STREQUAL "no" AND NOT output MATCHES "${headerPattern}[:'].*(No such file|not found)")
    string(APPEND failures "${library} failed on ${header} for another reason than a missing header:\n${output}\n")
  endif()
endforeach()

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
list(LENGTH cases count)
message(STATUS "${count} include cases as the layers allow")
