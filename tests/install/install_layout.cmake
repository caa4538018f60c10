# Installs the build into a scratch DESTDIR and checks what a desktop needs of it: the
# program, a desktop entry that desktop-file-validate accepts, the icon in every size of
# the hicolor theme, and MIME types that shared-mime-info turns into globs for the
# program's three file extensions.
#   cmake -DBUILD=<build folder> -DSTAGE=<scratch folder> -P install_layout.cmake
file(REMOVE_RECURSE "${STAGE}")
set(ENV{DESTDIR} "${STAGE}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix /usr RESULT_VARIABLE code
                OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${code}):\n${output}")
endif()

set(share "${STAGE}/usr/share")
set(expected "${STAGE}/usr/bin/halvorquintet" "${share}/applications/halvorquintet.desktop"
             "${share}/mime/packages/halvorquintet.xml" "${share}/icons/hicolor/scalable/apps/halvorquintet.svg")
foreach(size 16 22 24 32 48 64 128 256)
  list(APPEND expected "${share}/icons/hicolor/${size}x${size}/apps/halvorquintet.png")
endforeach()
foreach(path ${expected})
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()

file(READ "${share}/applications/halvorquintet.desktop" entry)
foreach(line "Exec=halvorquintet %f" "Icon=halvorquintet" "Categories=AudioVideo;Audio;Music;")
  string(FIND "${entry}" "${line}" at)
  if(at LESS 0)
    message(FATAL_ERROR "the desktop entry lacks \"${line}\":\n${entry}")
  endif()
endforeach()

find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
if(DESKTOP_FILE_VALIDATE)
  execute_process(COMMAND "${DESKTOP_FILE_VALIDATE}" "${share}/applications/halvorquintet.desktop"
                  RESULT_VARIABLE code OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT code EQUAL 0 OR NOT output STREQUAL "")
    message(FATAL_ERROR "desktop-file-validate: ${output}")
  endif()
else()
  message(WARNING "desktop-file-validate is not installed (desktop-file-utils): the entry is not validated")
endif()

find_program(UPDATE_MIME_DATABASE update-mime-database)
if(UPDATE_MIME_DATABASE)
  execute_process(COMMAND "${UPDATE_MIME_DATABASE}" "${share}/mime" RESULT_VARIABLE code ERROR_VARIABLE output)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "update-mime-database: ${output}")
  endif()
  file(READ "${share}/mime/globs2" globs)
  foreach(pair "module:\\*\\.hqm" "instrument:\\*\\.hqi" "bank:\\*\\.hqb")
    string(REGEX REPLACE ":.*" "" kind "${pair}")
    string(REGEX REPLACE ".*:" "" glob "${pair}")
    if(NOT globs MATCHES "application/x-halvorquintet-${kind}:${glob}")
      message(FATAL_ERROR "no MIME glob ${glob} for application/x-halvorquintet-${kind}:\n${globs}")
    endif()
  endforeach()
endif()
file(REMOVE_RECURSE "${STAGE}")
