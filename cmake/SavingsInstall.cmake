# What `make install` puts where (GNUInstallDirs, so PREFIX and DESTDIR are
# honoured): the two programs, their man pages, the desktop entry, the icons
# drawn by the program's own rasteriser, the bash completion, the plan's
# message catalogues (po/), the AppStream metainfo, the licence
# and the fonts' notices. Every install also leaves a record beside CMake's
# manifest (cmake/install_end.cmake.in), so that `uninstall` removes what
# the last install wrote, under the DESTDIR it went to and no other, and the
# folders it created.
include(GNUInstallDirs)

set(SAVINGS_DATA ${PROJECT_SOURCE_DIR}/data)
set(SAVINGS_APP_ID org.savings.Calculator)
set(SAVINGS_ICON_SIZES 16 32 48 64 128 256)

# Every folder that an install rule puts a file into, for the install record;
# rules elsewhere (po/) add theirs to the global property.
set_property(GLOBAL APPEND PROPERTY SAVINGS_INSTALL_DIRS
  ${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_MANDIR}/man1 ${CMAKE_INSTALL_DOCDIR}
  ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
if(SAVINGS_WINDOW)
  set_property(GLOBAL APPEND PROPERTY SAVINGS_INSTALL_DIRS
    ${CMAKE_INSTALL_DATADIR}/applications ${CMAKE_INSTALL_DATADIR}/metainfo)
  foreach(size ${SAVINGS_ICON_SIZES})
    set_property(GLOBAL APPEND PROPERTY SAVINGS_INSTALL_DIRS
      ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
endif()

install(TARGETS savings RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

foreach(page savings savings-window)
  configure_file(${SAVINGS_DATA}/man/${page}.1.in ${CMAKE_BINARY_DIR}/data/${page}.1 @ONLY)
endforeach()
install(FILES ${CMAKE_BINARY_DIR}/data/savings.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${SAVINGS_DATA}/completion/savings
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${SAVINGS_DATA}/fonts.txt
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

if(SAVINGS_WINDOW)
  install(TARGETS savings-window RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${CMAKE_BINARY_DIR}/data/savings-window.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${SAVINGS_DATA}/${SAVINGS_APP_ID}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  configure_file(${SAVINGS_DATA}/${SAVINGS_APP_ID}.metainfo.xml.in
                 ${CMAKE_BINARY_DIR}/data/${SAVINGS_APP_ID}.metainfo.xml @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/data/${SAVINGS_APP_ID}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

  # The hicolor icons, drawn at build time.
  set(icon_dir ${CMAKE_BINARY_DIR}/data/icons)
  set(icon_files "")
  foreach(size ${SAVINGS_ICON_SIZES})
    list(APPEND icon_files ${icon_dir}/savings-${size}.png)
  endforeach()
  add_custom_command(
    OUTPUT ${icon_files}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_dir}
    COMMAND make_icons ${icon_dir} ${SAVINGS_ICON_SIZES}
    DEPENDS make_icons
    COMMENT "Drawing the icons")
  add_custom_target(icons ALL DEPENDS ${icon_files})
  foreach(size ${SAVINGS_ICON_SIZES})
    install(FILES ${icon_dir}/savings-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME savings.png)
  endforeach()
endif()

# The first and the last install rules: the root CMakeLists names the first
# before any folder's rules.
get_property(SAVINGS_INSTALL_DIRS GLOBAL PROPERTY SAVINGS_INSTALL_DIRS)
configure_file(${CMAKE_CURRENT_LIST_DIR}/install_begin.cmake.in
               ${CMAKE_BINARY_DIR}/install_begin.cmake @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/install_end.cmake.in
               ${CMAKE_BINARY_DIR}/install_end.cmake @ONLY)
install(SCRIPT ${CMAKE_BINARY_DIR}/install_end.cmake)

configure_file(${CMAKE_CURRENT_LIST_DIR}/uninstall.cmake.in ${CMAKE_BINARY_DIR}/uninstall.cmake @ONLY)
add_custom_target(uninstall COMMAND ${CMAKE_COMMAND} -P ${CMAKE_BINARY_DIR}/uninstall.cmake)
