#!/usr/bin/env bash
# Typing right after "Otwórz... " of a large file, while the rest of it is
# still coming in: the text typed and Enter stand at the top of what
# "Zapisz" writes, and two presses of Ctrl+Z then take them away, so that
# the next save holds the file's lines alone.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

document="$E2E_TMP/duzy.txt"
first_saved="$E2E_TMP/z wpisanym.rtf"
second_saved="$E2E_TMP/po cofnieciu.rtf"
lines=400000
awk -v lines="$lines" 'BEGIN { for (i = 0; i < lines; ++i) print "wiersz pliku, ktory sie jeszcze wczytuje" }' >"$document"

e2e_start LC_ALL=C.UTF-8 LANGUAGE=
e2e_wait_window "$E2E_MAIN_TITLE"
main_window=$E2E_WINDOW

e2e_key alt+p o
e2e_wait_window "Open" 10
e2e_type "$document"
e2e_key Return
e2e_wait_dialog_closed "Open" "$main_window"
e2e_type 'Na poczatku'
e2e_key Return

# The lines of paragraphs in an RTF file the program wrote, one a line.
paragraphs() { # FILE
    tr -d '\r' <"$1" | grep '\\par$'
}

# The text of one of them.
paragraph() { # FILE NUMBER
    paragraphs "$1" | sed -n "$2p" | sed -e 's/^\\pard\(\\f0\\fs[0-9]*\)\? *//' -e 's/\\par$//'
}

save() { # PATH
    e2e_key alt+p z
    e2e_wait_window "Save As" 10
    e2e_type "$1"
    e2e_key Return
    e2e_wait_dialog_closed "Save As" "$main_window"
    e2e_wait_until 30 test -s "$1" || e2e_fail "no file saved at '$1'"
}

save "$first_saved"
[[ "$(paragraph "$first_saved" 1)" == 'Na poczatku' ]] ||
    e2e_fail "the typed text is not at the top: '$(paragraph "$first_saved" 1)'"
[[ "$(paragraph "$first_saved" 2)" == 'wiersz pliku, ktory sie jeszcze wczytuje' ]] ||
    e2e_fail "the file's first line does not follow: '$(paragraph "$first_saved" 2)'"
(($(paragraphs "$first_saved" | wc -l) == lines + 1)) || e2e_fail "not every line of the file was saved"

e2e_key ctrl+z
e2e_key ctrl+z
save "$second_saved"
[[ "$(paragraph "$second_saved" 1)" == 'wiersz pliku, ktory sie jeszcze wczytuje' ]] ||
    e2e_fail "undo left the top as '$(paragraph "$second_saved" 1)'"
(($(paragraphs "$second_saved" | wc -l) == lines)) || e2e_fail "undo did not give the file's lines back"
