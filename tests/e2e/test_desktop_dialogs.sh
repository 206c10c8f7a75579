#!/usr/bin/env bash
# The dialogs on a desktop with a window manager (Openbox), as a person
# meets them: the Open, Save As, Font and Find dialogs open with their frame
# centred across the screen and a third of the way down; the Find and Font
# dialogs and the error box ask for a dialog's frame, which the window
# manager does not let the user maximise (Openbox gives every dialog a
# minimise button of its own accord, whatever the window asks for); the
# Find field has the keyboard focus with its text selected at every opening,
# so typing replaces it; while the error box is up, the main window is drawn
# as it was and takes no keys.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_start_window_manager
e2e_require_commands import compare

e2e_start LC_ALL=C.UTF-8 LANGUAGE=
e2e_wait_window "$E2E_MAIN_TITLE"
main_window=$E2E_WINDOW
read -r screen_width screen_height < <(xwininfo -root | awk '/Width:/ {w = $NF} /Height:/ {h = $NF} END {print w, h}')

focus_main() { xdotool windowfocus --sync "$main_window"; }

framed() { e2e_frame_geometry "$1" >/dev/null; }

# Waits for the dialog of this title and checks where its frame is: on the
# (one) screen, centred across it and a third of the way down, to a pixel
# or two (the frame's own size is known only once it is shown).
expect_placed() { # TITLE
    e2e_wait_window "$1" 10
    e2e_wait_until 5 framed "$E2E_WINDOW" || e2e_fail "the '$1' dialog was not framed"
    local x y width height
    read -r x y width height < <(e2e_frame_geometry "$E2E_WINDOW")
    local want_x=$(((screen_width - width) / 2)) want_y=$(((screen_height - height) / 3))
    ((x >= want_x - 2 && x <= want_x + 2 && y >= want_y - 2 && y <= want_y + 2)) ||
        e2e_fail "the '$1' dialog's frame is at ($x, $y), expected about ($want_x, $want_y)"
}

# The window asks for a dialog's frame: a dialog, whose Motif hints offer
# neither minimise nor maximise, and which the window manager does not let
# the user maximise.
expect_dialog_frame() { # WINDOW WHAT
    local type motif decorations functions actions
    type=$(xprop -id "$1" _NET_WM_WINDOW_TYPE | sed -n 's/.*= *//p' | cut -d, -f1)
    [[ "$type" == _NET_WM_WINDOW_TYPE_DIALOG ]] || e2e_fail "$2: window type $type"
    motif=$(xprop -id "$1" _MOTIF_WM_HINTS | sed -n 's/.*= *//p')
    functions=$(cut -d, -f2 <<<"$motif")
    decorations=$(cut -d, -f3 <<<"$motif")
    (((functions & 0x18) == 0 && (decorations & 0x60) == 0)) ||
        e2e_fail "$2: its Motif hints offer minimise or maximise: $motif"
    (((functions & 0x20) != 0)) || e2e_fail "$2: its Motif hints offer no close: $motif"
    actions=$(xprop -id "$1" _NET_WM_ALLOWED_ACTIONS)
    [[ "$actions" == *_NET_WM_ACTION_CLOSE* && "$actions" != *MAXIMIZE* ]] ||
        e2e_fail "$2: the window manager allows $actions"
}

e2e_type 'kot pies kot'

for dialog in "alt+p o:Open" "alt+p z:Save As" "alt+f c:Font"; do
    focus_main
    e2e_key ${dialog%%:*}
    expect_placed "${dialog#*:}"
    [[ "${dialog#*:}" != Font ]] || expect_dialog_frame "$E2E_WINDOW" "the Font dialog"
    e2e_key Escape
done

# The Find dialog: "kot" typed, the focus taken to the buttons, the dialog
# closed; opened again, "pies" typed replaces the field's text, and Enter
# selects "pies".
focus_main
e2e_key alt+e z
expect_placed Find
find_window=$E2E_WINDOW
expect_dialog_frame "$find_window" "the Find dialog"
e2e_type 'kot'
e2e_key Tab Tab Escape
focus_main
e2e_key alt+e z
e2e_wait_window Find 10
find_window=$E2E_WINDOW
e2e_type 'pies'
e2e_key Return
focus_main
e2e_key alt+e k
e2e_expect_clipboard 'pies'
# Still open, brought back by "Znajdź" after the focus went to its buttons:
# the same again.
xdotool windowfocus --sync "$find_window"
e2e_key Tab Tab
focus_main
e2e_key alt+e z
e2e_wait_window Find 10
e2e_type 'kot'
e2e_key Return
focus_main
e2e_key alt+e k
e2e_expect_clipboard 'kot'
xdotool windowfocus --sync "$find_window"
e2e_key Escape

# The error box: the left end of the main window's menu bar and first line,
# which no dialog covers, look the same while the Open dialog is up (the main
# window inactive, as under the box) and while the error box is shown; a key
# sent to the main window while the box is up types nothing.
read -r x y width height < <(e2e_frame_geometry "$main_window")
strip="100x60+$((x + 5))+$((y + 22))"
focus_main
e2e_key alt+p o
e2e_wait_window Open 10
e2e_sleep_ms 300
import -window root -crop "$strip" +repage "$E2E_TMP/before.png"
e2e_type '/no/such/folder/file.rtf'
e2e_key Return
e2e_wait_window Wertyk 10
box=$E2E_WINDOW
expect_dialog_frame "$box" "the error box"
e2e_sleep_ms 300
import -window root -crop "$strip" +repage "$E2E_TMP/during.png"
differing=$(compare -metric AE "$E2E_TMP/before.png" "$E2E_TMP/during.png" null: 2>&1 || true)
[[ "$differing" == 0 ]] || e2e_fail "the main window looked otherwise while the error box was up ($differing pixels differ)"
focus_main
e2e_type 'x'
xdotool windowfocus --sync "$box"
e2e_key Return
e2e_wait_until 5 test -z "$(e2e_windows_titled Wertyk)" || e2e_fail "the error box is still shown"
e2e_sleep_ms 300
focus_main
e2e_key alt+e a
e2e_key alt+e k
e2e_expect_clipboard 'kot pies kot'
