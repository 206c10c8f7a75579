#!/usr/bin/env bash
# The Debian package as a fresh machine gets it: `cpack -G DEB` of this build
# makes a package that depends on the Debian packages of the libraries the
# program links (found by dpkg-shlibdeps) and on xdg-utils, and recommends
# Qt's translations; unpacked into a fresh root with dpkg -x, it holds the
# program, its desktop entry (which desktop-file-validate accepts), its icon
# in the sizes desktops ask for and AppStream metadata that appstreamcli
# accepts; the unpacked program starts and shows its window.
#
# Usage: test_debian_package.sh PROGRAM BUILD-DIR
source "$(dirname "$0")/lib.sh"
build=${2:?usage: $0 PROGRAM BUILD-DIR}
e2e_init "$1"
e2e_require_commands cpack dpkg-deb dpkg-shlibdeps file desktop-file-validate appstreamcli

cpack --config "$build/CPackConfig.cmake" -B "$E2E_TMP/package" >"$E2E_TMP/cpack.log" 2>&1 ||
    e2e_fail "cpack failed: $(cat "$E2E_TMP/cpack.log")"
packages=("$E2E_TMP"/package/wertyk_*.deb)
((${#packages[@]} == 1)) && [[ -f "${packages[0]}" ]] || e2e_fail "cpack made no one wertyk_*.deb: ${packages[*]}"
package=${packages[0]}

depends=$(dpkg-deb -f "$package" Depends)
for needed in xdg-utils libc6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6; do
    [[ ", $depends," == *", $needed"[\ ,]* ]] || e2e_fail "the package does not depend on $needed: $depends"
done

[[ "$(dpkg-deb -f "$package" Recommends)" == *qt6-translations-l10n* ]] ||
    e2e_fail "the package does not recommend Qt's translations"

root="$E2E_TMP/root"
dpkg -x "$package" "$root" || e2e_fail "dpkg -x could not unpack $package"
[[ -x "$root/usr/bin/wertyk" ]] || e2e_fail "the package holds no usr/bin/wertyk"
entry="$root/usr/share/applications/wertyk.desktop"
[[ -f "$entry" ]] || e2e_fail "the package holds no desktop entry"
problems=$(desktop-file-validate "$entry" 2>&1) && [[ -z "$problems" ]] ||
    e2e_fail "desktop-file-validate: $problems"
for size in 16 22 24 32 48 64 128 256; do
    icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/wertyk.png"
    [[ "$(file -b "$icon" 2>&1)" == "PNG image data, $size x $size,"* ]] ||
        e2e_fail "no $size by $size icon: $(file -b "$icon" 2>&1)"
done
metainfo=("$root"/usr/share/metainfo/*.metainfo.xml)
[[ -f "${metainfo[0]}" ]] || e2e_fail "the package holds no AppStream metadata"
appstreamcli validate --no-net "${metainfo[0]}" >"$E2E_TMP/appstream.log" 2>&1 ||
    e2e_fail "appstreamcli validate: $(cat "$E2E_TMP/appstream.log")"
appstreamcli validate-tree --no-net "$root" >"$E2E_TMP/appstream.log" 2>&1 ||
    e2e_fail "appstreamcli validate-tree: $(cat "$E2E_TMP/appstream.log")"

# The unpacked program, not the one of the build.
E2E_PROGRAM="$root/usr/bin/wertyk"
e2e_start
e2e_wait_window "$E2E_MAIN_TITLE"
e2e_key alt+p a
e2e_expect_exit 0
