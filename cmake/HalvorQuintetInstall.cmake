# What `cmake --install` lays out: the program, its desktop entry and software-centre entry,
# its icon and its file types' icons in the hicolor icon theme, the MIME types of its files,
# the manual page, the README and the licence, where desktops, file managers and `man` look.
include(GNUInstallDirs)
if(NOT TARGET halvorquintet)
  return()
endif()
install(TARGETS halvorquintet RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The desktop entry and the metainfo share one id, as software centres match them.
set(hq_app_id org.halvorquintet.HalvorQuintet)
set(hq_desktop_files "${PROJECT_SOURCE_DIR}/src/resources/desktop")
install(FILES "${hq_desktop_files}/${hq_app_id}.desktop" DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file("${hq_desktop_files}/${hq_app_id}.metainfo.xml.in" "${PROJECT_BINARY_DIR}/${hq_app_id}.metainfo.xml"
               @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/${hq_app_id}.metainfo.xml" DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES "${hq_desktop_files}/halvorquintet.xml" DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)

set(hq_icons "${PROJECT_SOURCE_DIR}/src/resources/icons")
foreach(size 16 22 24 32 48 64 128 256)
  set(theme_folder ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size})
  install(FILES "${hq_icons}/hicolor/halvorquintet_${size}.png" DESTINATION ${theme_folder}/apps
          RENAME halvorquintet.png)
  foreach(kind module instrument bank)
    set(mime_icon application-x-halvorquintet-${kind})
    install(FILES "${hq_icons}/hicolor/${mime_icon}_${size}.png" DESTINATION ${theme_folder}/mimetypes
            RENAME ${mime_icon}.png)
  endforeach()
endforeach()
install(FILES "${hq_icons}/halvor_quintet.svg" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME halvorquintet.svg)

# The manual page, compressed as Debian ships manual pages (gzip -n: no name or time
# stamp, so the same sources give the same file).
set(HQ_README_PATH "${CMAKE_INSTALL_FULL_DATADIR}/doc/halvorquintet/README.md")
set(HQ_MAN_DATE "${HQ_RELEASE_DATE}")
configure_file("${PROJECT_SOURCE_DIR}/src/resources/doc/halvorquintet.1.in" "${PROJECT_BINARY_DIR}/man/halvorquintet.1"
               @ONLY)
add_custom_command(OUTPUT "${PROJECT_BINARY_DIR}/man/halvorquintet.1.gz"
                   COMMAND gzip -9 -n -f -k "${PROJECT_BINARY_DIR}/man/halvorquintet.1"
                   DEPENDS "${PROJECT_BINARY_DIR}/man/halvorquintet.1"
                   COMMENT "Compressing the manual page")
add_custom_target(hq_manual_page ALL DEPENDS "${PROJECT_BINARY_DIR}/man/halvorquintet.1.gz")
install(FILES "${PROJECT_BINARY_DIR}/man/halvorquintet.1.gz" DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES "${PROJECT_SOURCE_DIR}/README.md" "${PROJECT_SOURCE_DIR}/COPYING"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/halvorquintet)
