# What `cmake --install` puts under the prefix: the program, its desktop
# entry, its icon in the sizes desktops ask for and its AppStream metadata,
# where the desktop's menu and software centres look for them. Included by
# app/CMakeLists.txt after the `wertyk` target is defined.
include(GNUInstallDirs)
install(TARGETS wertyk RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(FILES "${CMAKE_CURRENT_LIST_DIR}/wertyk.desktop"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${CMAKE_CURRENT_LIST_DIR}/pl.wertyk.Wertyk.metainfo.xml"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")

# The drawn icon is 32 by 32 and installed as it is; the other sizes are
# made from it at build time.
set(WERTYK_ICON_SIZES 16 22 24 48 64 128 256)
# A build tool on Qt, so it lives in packaging/ rather than in app/, which
# speaks only the framework's words.
add_executable(icon_sizes "${PROJECT_SOURCE_DIR}/packaging/icon_sizes.cpp")
target_link_libraries(icon_sizes PRIVATE Qt6::Gui)
set(icons_dir "${CMAKE_CURRENT_BINARY_DIR}/icons")
set(icon_files "")
foreach(size IN LISTS WERTYK_ICON_SIZES)
    list(APPEND icon_files "${icons_dir}/${size}x${size}/apps/wertyk.png")
endforeach()
add_custom_command(OUTPUT ${icon_files}
    COMMAND icon_sizes "${CMAKE_CURRENT_LIST_DIR}/wertyk.png" "${icons_dir}" ${WERTYK_ICON_SIZES}
    DEPENDS icon_sizes "${CMAKE_CURRENT_LIST_DIR}/wertyk.png"
    COMMENT "Drawing the icon in its other sizes")
add_custom_target(wertyk_icons ALL DEPENDS ${icon_files})
install(FILES "${CMAKE_CURRENT_LIST_DIR}/wertyk.png"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps")
install(DIRECTORY "${icons_dir}/" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor")
