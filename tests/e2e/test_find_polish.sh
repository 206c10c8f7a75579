#!/usr/bin/env bash
# Under a Polish locale the Find dialog speaks Polish: "Znajdź" opens a
# window titled "Znajdź", and its find button ("Znajdź następny", the
# default button) answers Enter.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

e2e_start LC_ALL=pl_PL.UTF-8 LANGUAGE=
e2e_wait_window "$E2E_MAIN_TITLE"
main_window=$E2E_WINDOW
e2e_type 'kot Kot'

# Found by exact title: xdotool's own name search does not match the 'ź'.
dialog_shown() { [[ -n "$(e2e_windows_titled 'Znajdź')" ]]; }
e2e_key alt+e z
e2e_wait_until 10 dialog_shown || e2e_fail "no window titled 'Znajdź' within 10 s"
xdotool windowfocus --sync "$(e2e_windows_titled 'Znajdź' | head -n1)"
e2e_type 'Kot'
e2e_key Return
e2e_type 'pies'

xdotool windowfocus --sync "$main_window"
e2e_key alt+e a
e2e_key alt+e k
e2e_expect_clipboard 'kot pies'
