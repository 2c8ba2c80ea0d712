# Install.cmake — what `cmake --install` puts where, the desktop integration files, and the
# Debian package that `cpack -G DEB` builds from the same install rules.

include(GNUInstallDirs)

set(VARDEL_APP_ID io.github.vardel.Vardel)
set(VARDEL_DATA_DIR ${CMAKE_CURRENT_LIST_DIR}/../data)
cmake_path(NORMAL_PATH VARDEL_DATA_DIR)

# bin/ under any prefix; the Debian package, in section games, puts the game in /usr/games
# (packaging/build-deb.sh sets games here).
set(VARDEL_INSTALL_BINDIR ${CMAKE_INSTALL_BINDIR} CACHE STRING
    "Where the executable goes, relative to the install prefix")
if(TARGET Vardel)
  install(TARGETS Vardel RUNTIME DESTINATION ${VARDEL_INSTALL_BINDIR})
endif()

install(FILES ${VARDEL_DATA_DIR}/${VARDEL_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${VARDEL_DATA_DIR}/icons/${VARDEL_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${VARDEL_DATA_DIR}/${VARDEL_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# Debian looks for a package's licence at /usr/share/doc/<package>/copyright.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/../LICENSE
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vardel
        RENAME copyright)
# The manual page Vardel(6) and the changelog, compressed as Debian keeps them; gzip -n leaves
# out the name and time, so every install writes the same bytes.
set(VARDEL_GZIP_DIR ${CMAKE_CURRENT_BINARY_DIR}/gzipped)
install(CODE "
  file(MAKE_DIRECTORY \"${VARDEL_GZIP_DIR}\")
  execute_process(COMMAND gzip -9nc \"${VARDEL_DATA_DIR}/Vardel.6\"
                  OUTPUT_FILE \"${VARDEL_GZIP_DIR}/Vardel.6.gz\" COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND gzip -9nc \"${CMAKE_CURRENT_LIST_DIR}/../packaging/changelog\"
                  OUTPUT_FILE \"${VARDEL_GZIP_DIR}/changelog.gz\" COMMAND_ERROR_IS_FATAL ANY)")
install(FILES ${VARDEL_GZIP_DIR}/Vardel.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${VARDEL_GZIP_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vardel)

# The desktop file and the metainfo are checked by their own validators when these are present
# (Debian packages desktop-file-utils and appstream); without them the checks are not defined.
# They check the source tree, so a cross build leaves them to the native one.
if(BUILD_TESTING AND NOT CMAKE_CROSSCOMPILING)
  find_program(VARDEL_DESKTOP_FILE_VALIDATE desktop-file-validate)
  find_program(VARDEL_APPSTREAMCLI appstreamcli)
  if(VARDEL_DESKTOP_FILE_VALIDATE)
    add_test(NAME install.desktop_file_is_valid
             COMMAND ${VARDEL_DESKTOP_FILE_VALIDATE} ${VARDEL_DATA_DIR}/${VARDEL_APP_ID}.desktop)
    # desktop-file-validate exits 0 on hints and warnings too; it must print nothing at all.
    set_tests_properties(install.desktop_file_is_valid PROPERTIES FAIL_REGULAR_EXPRESSION "."
                         LABELS install)
  endif()
  if(VARDEL_APPSTREAMCLI)
    add_test(NAME install.metainfo_is_valid
             COMMAND ${VARDEL_APPSTREAMCLI} validate --no-net
                     ${VARDEL_DATA_DIR}/${VARDEL_APP_ID}.metainfo.xml)
    set_tests_properties(install.metainfo_is_valid PROPERTIES LABELS install)
  endif()
endif()

# --- Debian package --------------------------------------------------------------------------
set(CPACK_PACKAGE_NAME vardel)
set(CPACK_PACKAGE_VENDOR "The Vardel developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "game of cutting threads")
set(CPACK_PACKAGE_DESCRIPTION
    "Players take turns cutting a piece of a thread in two; a piece shorter than two\n\
units can no longer be cut, and whoever makes the last possible cut wins.\n\
Play against the computer, moving first or second, or let two people share\n\
the mouse.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://github.com/vardel/vardel")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_LIST_DIR}/../LICENSE)
# The project's contact, as the package's Maintainer field shows it.
set(VARDEL_DEB_MAINTAINER "The Vardel developers <developers@vardel.github.io>" CACHE STRING
    "Maintainer of the Debian package: a name and an e-mail address")
set(CPACK_PACKAGE_CONTACT "${VARDEL_DEB_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_SOURCE_GENERATOR "")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The Qt libraries come from the executable's own links (dpkg-shlibdeps, in dpkg-dev); Qt's
# platform plugins are only recommended by libqt6gui6, yet without them no window opens (the X11
# one in qt6-qpa-plugins; the Wayland one in qt6-wayland, which Qt picks on a Wayland session),
# and the SVG image plugin (libqt6svg6) draws the window icon. The fonts are the form's faces: the
# Tahoma-metric faces and the Japanese Gothic face.
set(VARDEL_DEB_DEPENDS "qt6-qpa-plugins, qt6-wayland, libqt6svg6, fonts-ipafont-gothic, fonts-wine")
find_program(VARDEL_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(VARDEL_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  # Without dpkg-shlibdeps, name the Qt 6 runtime by hand (the versions Debian 12 ships).
  string(PREPEND VARDEL_DEB_DEPENDS
         "libqt6widgets6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6core6 (>= 6.4), libstdc++6, libc6, ")
endif()
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${VARDEL_DEB_DEPENDS}")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core")

include(CPack)
