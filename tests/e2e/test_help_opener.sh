#!/usr/bin/env bash
# "Wyswietl pomoc" with the desktop's real opener, xdg-open, as a fresh
# machine has it: the user's own mimeapps.list (in a private XDG_CONFIG_HOME)
# sends the type of "edit.hlp" to a program of a private XDG_DATA_HOME,
# which records what it was given; the program, started in a folder that
# holds "edit.hlp", has it opened by its full path and shows nothing.
# (tests/vcl/format/test_help.cpp checks the request itself, with a
# recording stand-in for xdg-open.)
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_require_commands xdg-open xdg-mime

folder="$E2E_TMP/pomoc i dokumenty"
record="$E2E_TMP/opened"
mkdir -p "$folder" "$XDG_DATA_HOME/applications" "$XDG_CONFIG_HOME"
printf 'Pomoc programu\n' >"$folder/edit.hlp"
cat >"$E2E_TMP/record-opened" <<SCRIPT
#!/bin/sh
printf '%s\n' "\$@" >'$record.new' && mv '$record.new' '$record'
SCRIPT
chmod +x "$E2E_TMP/record-opened"
# xdg-mime takes the Exec line's first word as it stands, quotes and all;
# the test's folder has no blank in its name.
cat >"$XDG_DATA_HOME/applications/help-recorder.desktop" <<ENTRY
[Desktop Entry]
Type=Application
Name=Help recorder
Exec=$E2E_TMP/record-opened %f
ENTRY
# No desktop is named, so xdg-open takes its generic way through xdg-mime.
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID
type=$(xdg-mime query filetype "$folder/edit.hlp")
[[ -n "$type" ]] || e2e_fail "xdg-mime knows no type for edit.hlp"
printf '[Default Applications]\n%s=help-recorder.desktop\n' "$type" >"$XDG_CONFIG_HOME/mimeapps.list"

# Started in the folder of the help file (a failure's picture is kept where
# the test began).
pushd "$folder" >/dev/null
e2e_start
popd >/dev/null
e2e_wait_window "$E2E_MAIN_TITLE"
e2e_type 'bez zmian'
e2e_key alt+o w
e2e_wait_until 10 test -s "$record" || e2e_fail "xdg-open did not start the program for $type"
[[ "$(cat "$record")" == "$folder/edit.hlp" ]] || e2e_fail "the opened program got '$(cat "$record")'"
windows=$(xdotool search --onlyvisible --pid "$E2E_PID" 2>/dev/null | wc -l)
((windows == 1)) || e2e_fail "$windows windows of the program are shown, expected only the main window"
xdotool windowfocus --sync "$E2E_WINDOW"
e2e_key alt+e a
e2e_key alt+e k
e2e_expect_clipboard 'bez zmian'
