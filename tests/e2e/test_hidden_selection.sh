#!/usr/bin/env bash
# The editor's selection as a person sees it: shown while the editor has the
# focus, and still shown while a menu of the window is open (Qt gives the
# menu the keyboard, but for the user the focus stays in the editor, so
# "Kopiuj" shows what it copies); hidden once the Find dialog has the focus,
# the text then looking exactly as it does with nothing selected.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_require_commands import compare

e2e_start LC_ALL=C.UTF-8 LANGUAGE=
e2e_wait_window "$E2E_MAIN_TITLE"
main_window=$E2E_WINDOW
# Long enough for the caret at its end to lie right of the part compared,
# so that its blinking plays no part.
e2e_type 'zaznaczony tekst, ktory widac zawsze wtedy, gdy widac kursor, a takze wtedy, gdy otwarte jest menu okna'
e2e_key Home
read -r x y < <(xwininfo -id "$main_window" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF} END {print x, y}')
# The right part of the first line, which no menu of the menu bar covers.
line="300x20+$((x + 250))+$((y + 22))"
shot() { import -window root -crop "$line" +repage "$E2E_TMP/$1.png"; }
differing() { compare -metric AE "$E2E_TMP/$1.png" "$E2E_TMP/$2.png" null: 2>&1 || true; }

e2e_sleep_ms 300
shot unselected
e2e_key alt+e a
e2e_sleep_ms 300
shot focused
[[ "$(differing unselected focused)" != 0 ]] || e2e_fail "the selection does not show while the editor has the focus"
e2e_key alt+e
e2e_sleep_ms 300
shot menu
[[ "$(differing focused menu)" == 0 ]] || e2e_fail "the selection looks otherwise while the Edycja menu is open"
e2e_key Escape Escape
xdotool windowfocus --sync "$main_window"
e2e_key alt+e z
e2e_wait_window Find 10
e2e_sleep_ms 300
shot hidden
[[ "$(differing unselected hidden)" == 0 ]] ||
    e2e_fail "with the Find dialog focused the text does not look as with nothing selected"
