# Installing the game as a desktop application (cmake --install), and its Debian package
# (cpack -G DEB). The installed executable lies in bin/ and finds its content in share/mosaro/
# from its own location, so the installed tree can be moved (DESTDIR, another prefix).
include(GNUInstallDirs)

# The application id: the desktop entry's, the icons', the metainfo's and the window class.
set(MOSARO_APP_ID "com.velonti.mosaro")
set(MOSARO_HOMEPAGE "https://velonti.com/mosaro" CACHE STRING "The game's web page (desktop metainfo, package)")
set(MOSARO_SCREENSHOTS_URL "${MOSARO_HOMEPAGE}/screenshots" CACHE STRING
  "Where the pictures of packaging/screenshots are published (desktop metainfo)")
set(MOSARO_DATA_DESTINATION ${CMAKE_INSTALL_DATADIR}/mosaro)
# The icon theme's sizes, as the content builder draws them (build/icons/app_<size>.png).
set(MOSARO_ICON_SIZES 16 22 24 32 48 64 96 128 256 512)

file(RELATIVE_PATH MOSARO_INSTALLED_CONTENT_DIR "${CMAKE_INSTALL_FULL_BINDIR}"
  "${CMAKE_INSTALL_FULL_DATADIR}/mosaro")
target_compile_definitions(mosaro_app PRIVATE MOSARO_APP_ID="${MOSARO_APP_ID}"
  MOSARO_INSTALLED_CONTENT_DIR="${MOSARO_INSTALLED_CONTENT_DIR}")

set(MOSARO_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(MOSARO_DESKTOP_FILE ${PROJECT_BINARY_DIR}/packaging/${MOSARO_APP_ID}.desktop)
set(MOSARO_METAINFO_FILE ${PROJECT_BINARY_DIR}/packaging/${MOSARO_APP_ID}.metainfo.xml)
configure_file(${MOSARO_PACKAGING_DIR}/mosaro.desktop.in ${MOSARO_DESKTOP_FILE} @ONLY)
configure_file(${MOSARO_PACKAGING_DIR}/mosaro.metainfo.xml.in ${MOSARO_METAINFO_FILE} @ONLY)

# Manual pages are installed compressed.
set(MOSARO_MAN_PAGE ${PROJECT_BINARY_DIR}/packaging/mosaro.6.gz)
add_custom_command(OUTPUT ${MOSARO_MAN_PAGE}
  COMMAND gzip -9nc ${MOSARO_PACKAGING_DIR}/mosaro.6 > ${MOSARO_MAN_PAGE}
  DEPENDS ${MOSARO_PACKAGING_DIR}/mosaro.6
  COMMENT "Compressing the manual page")
add_custom_target(mosaro_man_page ALL DEPENDS ${MOSARO_MAN_PAGE})

install(TARGETS mosaro RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_BINARY_DIR}/content/ DESTINATION ${MOSARO_DATA_DESTINATION})
install(FILES ${MOSARO_DESKTOP_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${MOSARO_METAINFO_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${MOSARO_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
foreach(size ${MOSARO_ICON_SIZES})
  install(FILES ${PROJECT_BINARY_DIR}/icons/app_${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${MOSARO_APP_ID}.png)
endforeach()

# The Debian package: everything above under /usr, the libraries it needs found from the
# linked ones (dpkg-shlibdeps).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME mosaro)
set(CPACK_PACKAGE_VENDOR "Velonti")
set(CPACK_PACKAGE_CONTACT "Velonti <games@velonti.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D tile-matching puzzle game")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Mosaro is a single-player puzzle game: a stack of tiles in layers that the player\n\
turns and clears by pairs of free tiles with the same face. It has collections of\n\
hand-made puzzles, a timed endless mode, a relaxation mode without a clock and a\n\
guided tutorial, with saves that can be continued.")
set(CPACK_PACKAGE_HOMEPAGE_URL ${MOSARO_HOMEPAGE})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
include(CPack)

# The installed game and the package, checked from the build (tests/packaging).
add_test(NAME mosaro_install COMMAND ${PROJECT_SOURCE_DIR}/tests/packaging/install_check.sh
  ${PROJECT_BINARY_DIR} ${MOSARO_APP_ID} ${MOSARO_ICON_SIZES})
set_tests_properties(mosaro_install PROPERTIES TIMEOUT 180)
# The package is made of the normal build (a sanitized executable is no package to ship, and its
# size makes packing it slow).
if(NOT MOSARO_SANITIZE)
  add_test(NAME mosaro_debian_package COMMAND ${PROJECT_SOURCE_DIR}/tests/packaging/package_check.sh
    ${PROJECT_BINARY_DIR} ${MOSARO_APP_ID} ${MOSARO_ICON_SIZES})
  set_tests_properties(mosaro_debian_package PROPERTIES TIMEOUT 180)
endif()
# A game without its content stops at once and says where it looked.
add_test(NAME mosaro_missing_content COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:mosaro>
  "-DARGS=--headless --frames 1 --content-dir ${PROJECT_BINARY_DIR}/no-such-content" -DEXPECT=1
  -P ${PROJECT_SOURCE_DIR}/tests/expect_exit.cmake)
