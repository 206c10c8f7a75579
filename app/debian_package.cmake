# `cpack -G DEB` in the build folder makes the Debian package of the program:
# what install.cmake installs, under /usr, with the run-time dependencies
# that dpkg-shlibdeps finds for the libraries the program links, and
# xdg-utils, whose xdg-open the help command runs; Qt's translations are
# recommended. Included by app/CMakeLists.txt.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME wertyk)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Wertyk")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small rich-text editor with a Polish interface")
set(CPACK_PACKAGE_DESCRIPTION
    "Wertyk reads and writes RTF and plain text, finds text, prints, and lets you choose the font and the line wrapping.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Wertyk developers <wertyk@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS xdg-utils)
# Qt's own dialogs in Polish under a Polish locale (in English without it).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)
# Packs the build as it is, without building everything again first (the
# "preinstall" step cpack runs, which would build every test too), so that
# packing takes seconds: build first. A cache entry, so that the top-level
# directory, where the install targets are made, sees it.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON CACHE BOOL "cpack and make install do not build everything first")
include(CPack)
