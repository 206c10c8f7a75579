#!/usr/bin/env bash
# The file commands as a person uses them: text typed, "Zapisz" through
# Alt+P Z with a path typed into the Save dialog and Enter; "Nowy" empties
# the editor; "Otwórz... " with the same path typed into the Open dialog
# brings the saved text back, replacing what was typed after "Nowy".
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

document="$E2E_TMP/dokument bez rozszerzenia"

e2e_start LC_ALL=C.UTF-8 LANGUAGE=
e2e_wait_window "$E2E_MAIN_TITLE"
main_window=$E2E_WINDOW
e2e_type 'Zażółć gęślą'
e2e_key Return
e2e_type 'drugi wiersz'

e2e_key alt+p z
e2e_wait_window "Save As" 10
e2e_type "$document"
e2e_key Return
e2e_wait_dialog_closed "Save As" "$main_window"
e2e_wait_until 10 test -s "$document" || e2e_fail "no file saved at '$document'"
head -c 6 "$document" | grep -q '^{\\rtf1' || e2e_fail "the saved file is not RTF: $(head -c 40 "$document")"

e2e_key alt+p n
e2e_type 'po Nowy'

e2e_key alt+p o
e2e_wait_window "Open" 10
e2e_type "$document"
e2e_key Return
e2e_wait_dialog_closed "Open" "$main_window"

e2e_key alt+e a
e2e_key alt+e k
e2e_expect_clipboard $'Zażółć gęślą\ndrugi wiersz'
