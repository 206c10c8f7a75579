#!/usr/bin/env bash
# Text search as a person uses it: "Znajdź" opened through the access keys
# of "Edycja", a word typed into the Find dialog and Enter selecting its
# first occurrence; "Znajdź" again bringing back the one dialog with its text,
# Enter selecting the next occurrence behind the selection and handing the
# keyboard to the editor, where typing replaces the found text; with nothing
# selected any more, the next press starts from the top.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

dialog_title=Find
e2e_start LC_ALL=C.UTF-8 LANGUAGE=
e2e_wait_window "$E2E_MAIN_TITLE"
main_window=$E2E_WINDOW
e2e_type 'Ala ma kota'

e2e_key alt+e z
e2e_wait_window "$dialog_title" 10
e2e_type 'a'
e2e_key Return          # selects the 'a' of 'Ala' (the capital one does not match)

e2e_key alt+e z
windows=$(e2e_windows_titled "$dialog_title" | wc -l)
((windows == 1)) || e2e_fail "$windows windows titled '$dialog_title', expected one"
e2e_key Return          # the next 'a' behind the selection: the one of 'ma'
e2e_type '2'

e2e_key alt+e z
e2e_key Return          # nothing selected: from the top, the 'a' of 'Ala' again
e2e_type '1'

xdotool windowfocus --sync "$main_window"
e2e_key alt+e a
e2e_key alt+e k
e2e_expect_clipboard 'Al1 m2 kota'
