# What a user installs: the three programs and the comparison script, with
# their documentation; packed by CPack into a .deb on Linux and a .zip for
# Windows.
set(CPACK_PACKAGE_NAME corvane)
set(CPACK_PACKAGE_VENDOR "Corvane project")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Board connectivity checker: netlist converter, wire list compare and its window")
set(CPACK_PACKAGE_CONTACT "Corvane project <corvane@users.noreply.example>")

if(WIN32)
  install(TARGETS brax fenmark RUNTIME DESTINATION .)
  install(TARGETS wrl-import RUNTIME DESTINATION .)
  install(TARGETS wrl-view RUNTIME DESTINATION .)
  if(TARGET Corvane4)
    install(TARGETS Corvane4 RUNTIME DESTINATION .)
  endif()
  install(FILES frontend/corvan.bat DESTINATION .)
  install(FILES packaging/README-windows.txt DESTINATION . RENAME README.txt)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME "corvane-${PROJECT_VERSION}-win32")
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
else()
  include(GNUInstallDirs)
  install(TARGETS brax fenmark RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(TARGETS wrl-import RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(TARGETS wrl-view RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(PROGRAMS frontend/corvan.sh DESTINATION ${CMAKE_INSTALL_BINDIR})
  if(TARGET Corvane4)
    install(TARGETS Corvane4 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES packaging/corvane4.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES frontend/corvane4.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps)
    install(FILES packaging/corvane-report.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
  endif()
  install(FILES README.md examples/cpu.alt examples/cpu.wrl examples/cpu.rep
          DESTINATION ${CMAKE_INSTALL_DOCDIR})
  # The user's pages that the README links to, with their pictures (the
  # maintainers' page stays in the source tree).
  install(FILES docs/formats.md docs/netlist-reading.md docs/window-and-scripts.md
          docs/windows.md docs/hardening.md docs/wrl-view.md
          docs/corvane4-linux.png docs/corvane4-windows.png docs/wrl-view.png
          DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
  # Manual pages are installed compressed, as Debian keeps them.
  set(man_pages)
  foreach(page brax fenmark Corvane4 wrl-import wrl-view)
    set(source ${PROJECT_SOURCE_DIR}/packaging/man/${page}.1)
    set(packed ${CMAKE_BINARY_DIR}/man/${page}.1.gz)
    add_custom_command(OUTPUT ${packed}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
      COMMAND gzip -9 -n -c ${source} > ${packed}
      DEPENDS ${source} VERBATIM)
    list(APPEND man_pages ${packed})
  endforeach()
  add_custom_target(man_pages ALL DEPENDS ${man_pages})
  install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Corvane project <corvane@users.noreply.example>")
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
endif()
include(CPack)
