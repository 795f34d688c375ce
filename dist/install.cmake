# Install layout: the binary in bin/, the generated data directory under
# share/mirewade (the game looks for ../share/mirewade beside its binary),
# and the desktop integration files where desktops look for them.
include(GNUInstallDirs)

install(TARGETS mirewade RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${MIREWADE_DATA_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/mirewade
        PATTERN ".*-stamp" EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/dist/mirewade.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/dist/io.github.mirewade.Mirewade.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The asset generator draws the icon into the data directory.
install(FILES ${MIREWADE_DATA_DIR}/icon.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps RENAME mirewade.png)
