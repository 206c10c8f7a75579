#!/usr/bin/env bash
# The shell as a person meets it: one main window with the right title that
# takes typing at once (Polish letters included), "Zaznacz wszystko" and
# "Kopiuj" reached through the access keys of "Edycja", the text on the X
# clipboard, and "Zakończ" through the access keys of "Plik" ending the
# program with exit code 0.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

e2e_start
e2e_wait_window "$E2E_MAIN_TITLE"
windows=$(e2e_windows_titled "$E2E_MAIN_TITLE" | wc -l)
((windows == 1)) || e2e_fail "$windows windows titled '$E2E_MAIN_TITLE', expected one"

text='Zażółć gęślą jaźń'
e2e_type "$text"
e2e_key alt+e a
e2e_key alt+e k
e2e_expect_clipboard "$text"

e2e_key alt+p a
e2e_expect_exit 0
