# Installs the build into a scratch DESTDIR and checks what a desktop and a distribution
# need of it: the program, a desktop entry that desktop-file-validate accepts, metainfo that
# appstreamcli accepts, both claiming modules only (the program opens no other file from its
# command line), the entry naming the window class the installed program gives its window
# under Xvfb, the program's icon and the file types' icons in every size of the hicolor
# theme, MIME types that shared-mime-info turns into globs and icons for the program's three
# file extensions, the licence, and a manual page that groff and lexgrog read without a
# warning and that lists the options; the metainfo's release and the manual page carry the
# project's version.
#   cmake -DBUILD=<build folder> -DSTAGE=<scratch folder> -DVERSION=<x.y.z> -P install_layout.cmake
file(REMOVE_RECURSE "${STAGE}")
set(ENV{DESTDIR} "${STAGE}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix /usr RESULT_VARIABLE code
                OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${code}):\n${output}")
endif()

# A tool the checks below need; scripts/setup.sh installs each.
function(require_program variable name package)
  find_program(${variable} ${name})
  if(NOT ${variable})
    message(FATAL_ERROR "${name} is not installed (Debian package ${package})")
  endif()
endfunction()

# The width and height of a PNG file, from its IHDR chunk.
function(png_size path out)
  file(READ "${path}" header OFFSET 16 LIMIT 8 HEX)
  string(SUBSTRING "${header}" 0 8 width)
  string(SUBSTRING "${header}" 8 8 height)
  math(EXPR width "0x${width}")
  math(EXPR height "0x${height}")
  set(${out} "${width}x${height}" PARENT_SCOPE)
endfunction()

set(share "${STAGE}/usr/share")
set(app_id org.halvorquintet.HalvorQuintet)
set(desktop_entry "${share}/applications/${app_id}.desktop")
set(metainfo "${share}/metainfo/${app_id}.metainfo.xml")
set(manual_page "${share}/man/man1/halvorquintet.1.gz")
set(mime_kinds module instrument bank)
set(expected "${STAGE}/usr/bin/halvorquintet" "${desktop_entry}" "${metainfo}" "${manual_page}"
             "${share}/doc/halvorquintet/README.md" "${share}/doc/halvorquintet/COPYING"
             "${share}/mime/packages/halvorquintet.xml"
             "${share}/icons/hicolor/scalable/apps/halvorquintet.svg")
foreach(size 16 22 24 32 48 64 128 256)
  list(APPEND expected "${share}/icons/hicolor/${size}x${size}/apps/halvorquintet.png")
endforeach()
foreach(path ${expected})
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()

# Each file type's icon in every size of the theme's mimetypes context, as big as its folder says.
foreach(size 16 22 24 32 48 64 128 256)
  foreach(kind ${mime_kinds})
    set(icon "${share}/icons/hicolor/${size}x${size}/mimetypes/application-x-halvorquintet-${kind}.png")
    if(NOT EXISTS "${icon}")
      message(FATAL_ERROR "not installed: ${icon}")
    endif()
    png_size("${icon}" actual)
    if(NOT actual STREQUAL "${size}x${size}")
      message(FATAL_ERROR "${icon} is ${actual}, not ${size}x${size}")
    endif()
  endforeach()
endforeach()
# The MIME package names each type's icon inside that type's own entry.
file(READ "${share}/mime/packages/halvorquintet.xml" mime_package)
string(REPLACE "</mime-type>" ";" mime_entries "${mime_package}")
foreach(kind ${mime_kinds})
  set(named FALSE)
  foreach(mime_entry ${mime_entries})
    if(mime_entry MATCHES "<mime-type type=\"application/x-halvorquintet-${kind}\">"
       AND mime_entry MATCHES "<icon name=\"application-x-halvorquintet-${kind}\"/>")
      set(named TRUE)
    endif()
  endforeach()
  if(NOT named)
    message(FATAL_ERROR "the MIME package names no icon application-x-halvorquintet-${kind}:\n${mime_package}")
  endif()
endforeach()

# The GPL's own text, word for word as Debian ships it among its common licences.
set(debian_gpl2 /usr/share/common-licenses/GPL-2)
if(EXISTS "${debian_gpl2}")
  file(SHA256 "${share}/doc/halvorquintet/COPYING" installed_licence)
  file(SHA256 "${debian_gpl2}" debian_licence)
  if(NOT installed_licence STREQUAL debian_licence)
    message(FATAL_ERROR "the installed COPYING is not the text of ${debian_gpl2}")
  endif()
endif()

file(READ "${desktop_entry}" entry)
foreach(line "Exec=halvorquintet %f" "Icon=halvorquintet" "Categories=AudioVideo;Audio;Music;"
             "MimeType=application/x-halvorquintet-module;")
  if(NOT entry MATCHES "(^|\n)${line}(\n|$)")
    message(FATAL_ERROR "the desktop entry lacks the line \"${line}\":\n${entry}")
  endif()
endforeach()

require_program(DESKTOP_FILE_VALIDATE desktop-file-validate desktop-file-utils)
execute_process(COMMAND "${DESKTOP_FILE_VALIDATE}" "${desktop_entry}"
                RESULT_VARIABLE code OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT code EQUAL 0 OR NOT output STREQUAL "")
  message(FATAL_ERROR "desktop-file-validate: ${output}")
endif()

# The software-centre entry: valid with no warning, matched to the desktop entry, and
# listing the file types and this version.
require_program(APPSTREAMCLI appstreamcli appstream)
execute_process(COMMAND "${APPSTREAMCLI}" validate --no-net --no-color "${metainfo}"
                RESULT_VARIABLE code OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT code EQUAL 0 OR output MATCHES "(^|\n)[EWI]:")
  message(FATAL_ERROR "appstreamcli validate (${code}):\n${output}")
endif()
file(READ "${metainfo}" component)
foreach(part "<id>${app_id}</id>" "<launchable type=\"desktop-id\">${app_id}.desktop</launchable>"
             "<release version=\"${VERSION}\"")
  string(FIND "${component}" "${part}" at)
  if(at LESS 0)
    message(FATAL_ERROR "the metainfo lacks ${part}:\n${component}")
  endif()
endforeach()
string(REGEX MATCHALL "<mediatype>[^<]*</mediatype>" media_types "${component}")
if(NOT media_types STREQUAL "<mediatype>application/x-halvorquintet-module</mediatype>")
  message(FATAL_ERROR "the metainfo should provide the module type alone, not: ${media_types}")
endif()

# The window class the installed program gives its main window on an X server, which docks
# match against the entry's StartupWMClass. The program starts on a scratch home with no
# sound server to find; it is stopped once the window is there.
if(NOT entry MATCHES "(^|\n)StartupWMClass=([^\n]*)")
  message(FATAL_ERROR "the desktop entry has no StartupWMClass:\n${entry}")
endif()
set(startup_class "${CMAKE_MATCH_2}")
require_program(XVFB_RUN xvfb-run xvfb)
require_program(XPROP xprop x11-utils)
set(scratch_home "${STAGE}/home")
foreach(folder home config data cache run)
  file(MAKE_DIRECTORY "${scratch_home}/${folder}")
endforeach()
file(CHMOD "${scratch_home}/run" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
set(ENV{HOME} "${scratch_home}/home")
set(ENV{XDG_CONFIG_HOME} "${scratch_home}/config")
set(ENV{XDG_DATA_HOME} "${scratch_home}/data")
set(ENV{XDG_CACHE_HOME} "${scratch_home}/cache")
set(ENV{XDG_RUNTIME_DIR} "${scratch_home}/run")
set(ENV{JACK_DEFAULT_SERVER} "hq-install-test-no-server")
set(ENV{JACK_NO_START_SERVER} 1)
set(ENV{PULSE_SERVER} "unix:${scratch_home}/no-pulse-server")
set(ENV{QT_QPA_PLATFORM} xcb)
execute_process(
  COMMAND "${XVFB_RUN}" -a -s "-screen 0 1280x1024x24" bash -c [=[
    "$1" & pid=$!
    for attempt in $(seq 600); do
      class=$(xprop -name "$2" WM_CLASS 2>/dev/null) || class=
      case $class in *'(STRING)'*) break ;; esac
      kill -0 $pid 2>/dev/null || break
      sleep 0.1
    done
    kill $pid 2>/dev/null
    wait $pid 2>/dev/null
    echo "$class"]=] window-class "${STAGE}/usr/bin/halvorquintet" "Untitled [#0 Untitled] - HalvorQuintet"
  TIMEOUT 150 RESULT_VARIABLE code OUTPUT_VARIABLE output ERROR_VARIABLE errors)
# WM_CLASS(STRING) = "<instance>", "<class>"
if(NOT output MATCHES "WM_CLASS\\(STRING\\) = \"[^\"]*\", \"([^\"]*)\"")
  message(FATAL_ERROR "the installed program showed no window with a WM_CLASS (${code}):\n${output}${errors}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL startup_class)
  message(FATAL_ERROR "the window's class is ${CMAKE_MATCH_1}, the desktop entry's StartupWMClass ${startup_class}")
endif()

# The manual page: groff reads it without a warning, lexgrog finds its NAME line (as
# mandb does for whatis and apropos), and its header carries this version.
require_program(GROFF groff groff-base)
require_program(LEXGROG lexgrog man-db)
require_program(GZIP gzip gzip)
execute_process(COMMAND "${GZIP}" -dc "${manual_page}" OUTPUT_VARIABLE page RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "${manual_page} is not a gzip file")
endif()
file(WRITE "${STAGE}/halvorquintet.1" "${page}")
execute_process(COMMAND "${GROFF}" -man -ww -z "${STAGE}/halvorquintet.1"
                RESULT_VARIABLE code OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT code EQUAL 0 OR NOT output STREQUAL "")
  message(FATAL_ERROR "groff -man -ww -z (${code}):\n${output}")
endif()
execute_process(COMMAND "${LEXGROG}" "${manual_page}" RESULT_VARIABLE code OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT code EQUAL 0 OR NOT output MATCHES ": \"halvorquintet - " OR output MATCHES "warning")
  message(FATAL_ERROR "lexgrog (${code}):\n${output}")
endif()
if(NOT page MATCHES "^\\.TH HALVORQUINTET 1 \"[^\"]+\" \"HalvorQuintet ${VERSION}\"")
  message(FATAL_ERROR "the manual page's header does not name version ${VERSION}")
endif()
foreach(option "\\-\\-help" "\\-\\-version")
  string(FIND "${page}" "${option}" at)
  if(at LESS 0)
    message(FATAL_ERROR "the manual page does not list the option ${option}")
  endif()
endforeach()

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
