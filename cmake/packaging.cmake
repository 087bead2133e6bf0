# What `make install` puts where, and the Debian package `make package` builds from it.
include(GNUInstallDirs)
# Named for the package, as Debian has it.
set(PELTA_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/pelta2d)

set(PELTA_APP_ID app.pelta2d.Pelta2D)

install(TARGETS pelta2d pelta2d-cli
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  BUNDLE DESTINATION .)

# The desktop menu entry, the drawing-file type it opens, and the software centre's
# description, each under the application's id.
install(FILES packaging/${PELTA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/${PELTA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES packaging/${PELTA_APP_ID}.mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
  RENAME ${PELTA_APP_ID}.xml)

foreach(size 16 32 48 64 128 256)
  install(FILES resources/icons/pelta2d-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME ${PELTA_APP_ID}.png)
endforeach()
install(FILES resources/icons/pelta2d.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
  RENAME ${PELTA_APP_ID}.svg)

# The manual and the README with its picture, as the README links it.
install(FILES resources/manual/index.html DESTINATION ${PELTA_DOC_DIR}/manual)
install(FILES README.md DESTINATION ${PELTA_DOC_DIR})
install(FILES docs/window.png DESTINATION ${PELTA_DOC_DIR}/docs)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pelta2d)
set(CPACK_PACKAGE_VENDOR "The Pelta 2D developers")
set(CPACK_PACKAGE_CONTACT "The Pelta 2D developers <support@pelta2d.app>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "design and time surface blasts in open-pit mining")
set(CPACK_PACKAGE_DESCRIPTION [=[
Pelta 2D is a desktop program for designing and timing surface blasts in
open-pit mining. A blast engineer loads the holes of one or more shots from
hole files, or lays them out on screen, ties them together with delayed
connectors and sees in plan when every hole fires. The design leaves the
program as hole files, reports, drawings and drill-rig files (AQM and IREDES).
The batch command pelta2d-cli does the same without a window.]=])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://pelta2d.app")
# Libraries through dpkg-shlibdeps; the labels' font is read at run time, and the user
# manual opens in the desktop's browser.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)
