# What `cmake --install` lays out: the program, its desktop entry, its icon in the hicolor
# icon theme and the MIME types of its files, where desktops and file managers look.
include(GNUInstallDirs)
if(NOT TARGET halvorquintet)
  return()
endif()
install(TARGETS halvorquintet RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(hq_desktop_files "${PROJECT_SOURCE_DIR}/src/resources/desktop")
install(FILES "${hq_desktop_files}/halvorquintet.desktop" DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES "${hq_desktop_files}/halvorquintet.xml" DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)

set(hq_icons "${PROJECT_SOURCE_DIR}/src/resources/icons")
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES "${hq_icons}/hicolor/halvorquintet_${size}.png"
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME halvorquintet.png)
endforeach()
install(FILES "${hq_icons}/halvor_quintet.svg" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME halvorquintet.svg)
