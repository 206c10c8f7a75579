#!/usr/bin/env bash
# The program reads no settings and writes nothing but the documents the
# user saves: run under a fresh home (HOME and XDG_CONFIG_HOME,
# XDG_DATA_HOME, XDG_CACHE_HOME inside it), with two documents saved, the
# Open dialog used and cancelled, the Font and Find dialogs opened and
# closed, the home holds nothing afterwards and the documents' folder holds
# exactly the saved documents.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

documents="$E2E_TMP/documents"
mkdir -p "$documents"

closed() { e2e_wait_dialog_closed "$1" "$main_window"; }

save_as() { # PATH
    e2e_key alt+p z
    e2e_wait_window "Save As" 10
    e2e_type "$1"
    e2e_key Return
    closed "Save As"
    e2e_wait_until 10 test -s "$1" || e2e_fail "no document saved at '$1'"
}

e2e_start LC_ALL=C.UTF-8 LANGUAGE=
e2e_wait_window "$E2E_MAIN_TITLE"
main_window=$E2E_WINDOW
e2e_type 'Tekst do zapisania'
save_as "$documents/pierwszy.rtf"
e2e_key alt+p o
e2e_wait_window Open 10
e2e_key Escape
closed Open
e2e_key alt+f c
e2e_wait_window Font 10
e2e_key Return
closed Font
e2e_key alt+e z
e2e_wait_window Find 10
e2e_type 'Tekst'
e2e_key Return
xdotool windowfocus --sync "$E2E_WINDOW"
e2e_key Escape
closed Find
save_as "$documents/drugi.rtf"
e2e_key alt+p a
e2e_expect_exit 0

left=$(cd "$HOME" && find . -mindepth 1 | sort)
[[ -z "$left" ]] || e2e_fail "the program left in the home folder: $(tr '\n' ' ' <<<"$left")"
saved=$(cd "$documents" && find . -mindepth 1 | sort | tr '\n' ' ')
[[ "$saved" == "./drugi.rtf ./pierwszy.rtf " ]] || e2e_fail "the documents' folder holds: $saved"
