# What `cmake --install` lays out and the Debian package CPack makes of it: the program and
# the tool in bin/, the pictures and shipped report forms in share/ambar/, the menu entry,
# its icon, and the launcher the menu entry runs (it prepares the user's start folder).
include(GNUInstallDirs)

install(TARGETS ambar ambarctl RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/images/ DESTINATION ${CMAKE_INSTALL_DATADIR}/ambar/images)
if(EXISTS ${CMAKE_SOURCE_DIR}/reports)
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/reports/ DESTINATION ${CMAKE_INSTALL_DATADIR}/ambar/reports)
endif()
install(PROGRAMS ${CMAKE_SOURCE_DIR}/packaging/ambar-start DESTINATION ${CMAKE_INSTALL_DATADIR}/ambar)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/ambar.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/images/ambar.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ambar)
set(CPACK_PACKAGE_VENDOR "Ambar")
set(CPACK_PACKAGE_CONTACT "Ambar developers <ambar@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Desktop accounting for a small trading firm")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The libraries the two programs link come from dpkg-shlibdeps; what they load at run time
# (the SQL drivers, the SVG image plug-in, fonts and Qt's Russian translations) is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6sql6-sqlite, libqt6sql6-psql, libqt6svg6, qt6-translations-l10n, fonts-liberation, fonts-dejavu-core")
include(CPack)
