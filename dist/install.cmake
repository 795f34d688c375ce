# Install layout: the binary in bin/, the generated data directory under
# share/mirewade, the manual page, and the desktop integration files where
# desktops look for them. The Debian package moves the binary to games/ and the
# data to share/games/mirewade (debian/rules); the game looks for its data at
# the same path relative to its binary, so either tree can be moved whole.
include(GNUInstallDirs)

set(MIREWADE_INSTALL_DATADIR "${CMAKE_INSTALL_DATADIR}/mirewade" CACHE STRING
    "Where the game's data is installed, relative to the prefix")
file(RELATIVE_PATH MIREWADE_DATA_FROM_BINARY "/prefix/${CMAKE_INSTALL_BINDIR}"
     "/prefix/${MIREWADE_INSTALL_DATADIR}")
# One source file only, so that changing the layout rebuilds only that file.
set_property(SOURCE ${CMAKE_SOURCE_DIR}/src/shell/options.cpp APPEND PROPERTY
             COMPILE_DEFINITIONS MIREWADE_DATA_FROM_BINARY="${MIREWADE_DATA_FROM_BINARY}")

# The metainfo's releases, one per heading of CHANGELOG.md, newest first.
set(MIREWADE_RELEASES "")
foreach(line IN LISTS MIREWADE_RELEASE_LINES)
  string(REGEX REPLACE "^## ([0-9.]+) \\((.*)\\)$" "    <release version=\"\\1\" date=\"\\2\"/>"
         release "${line}")
  string(APPEND MIREWADE_RELEASES "${release}\n")
endforeach()
string(STRIP "${MIREWADE_RELEASES}" MIREWADE_RELEASES)
set(MIREWADE_RELEASES "    ${MIREWADE_RELEASES}")
set(MIREWADE_METAINFO ${CMAKE_BINARY_DIR}/io.github.mirewade.Mirewade.metainfo.xml)
configure_file(${CMAKE_SOURCE_DIR}/dist/io.github.mirewade.Mirewade.metainfo.xml.in
               ${MIREWADE_METAINFO} @ONLY)

install(TARGETS mirewade RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${MIREWADE_DATA_DIR}/ DESTINATION ${MIREWADE_INSTALL_DATADIR}
        PATTERN ".*-stamp" EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/docs/mirewade.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/dist/mirewade.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${MIREWADE_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The asset generator draws the icon into the data directory.
install(FILES ${MIREWADE_DATA_DIR}/icon.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps RENAME mirewade.png)
