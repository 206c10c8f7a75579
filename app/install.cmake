# What `cmake --install` puts under the prefix: the program, its desktop entry
# and its icon, where the desktop's menu looks for them. Included by
# app/CMakeLists.txt after the `wertyk` target is defined.
include(GNUInstallDirs)
install(TARGETS wertyk RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(FILES "${CMAKE_CURRENT_LIST_DIR}/wertyk.desktop"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${CMAKE_CURRENT_LIST_DIR}/wertyk.png"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps")
