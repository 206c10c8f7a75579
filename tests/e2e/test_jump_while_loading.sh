#!/usr/bin/env bash
# Ctrl+End pressed right after "Otwórz..." of a large RTF file, while the
# rest of it is still coming in: once all is in, the view shows the file's
# end with every line in it drawn once, as the layout replaces the estimated
# heights around the view by real ones: the same as the end drawn anew.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_start_window_manager
e2e_require_commands import compare awk

document="$E2E_TMP/akapity.rtf"
awk 'BEGIN {
    print "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}{\\colortbl;\\red255\\green0\\blue0;}"
    for (i = 0; i < 100000; ++i)
        print "\\pard\\f0\\fs20 Akapit " i ": Za {\\b pogrubione} {\\i kursywa} {\\cf1\\f1 czerwone} dalej\\par"
    print "\\pard KONIEC\\par}"
}' >"$document"

e2e_start LC_ALL=C.UTF-8 LANGUAGE=
e2e_wait_window "$E2E_MAIN_TITLE"
main_window=$E2E_WINDOW

# The upper half of the editor's text, below the menu bar: the caret at the
# end blinks below it.
read -r width height < <(xwininfo -id "$main_window" | awk '/Width:/ {w = $NF} /Height:/ {h = $NF} END {print w, h}')
text_strip="$((width - 60))x$((height / 2 - 60))+10+50"
shot() { # NAME
    import -window "$main_window" -crop "$text_strip" +repage "$E2E_TMP/$1.png"
}
differing() { # NAME NAME
    compare -metric AE "$E2E_TMP/$1.png" "$E2E_TMP/$2.png" null: 2>&1 || true
}
# Shot "settled" taken twice half a second apart, the same both times and
# not the same as shot "loading".
settled() {
    shot previous
    e2e_sleep_ms 500
    shot settled
    [[ "$(differing previous settled)" == 0 && "$(differing loading settled)" != 0 ]]
}

e2e_key alt+p o
e2e_wait_window "Open" 10
e2e_type "$document"
xdotool key Return
e2e_sleep_ms 300
xdotool key ctrl+End
shot loading
e2e_wait_until 60 settled || e2e_fail "the view did not settle away from the top of the file"

# The status bar hidden and shown again has the view drawn anew all over,
# the same size as before; Ctrl+End then puts it at the end, as it was.
e2e_key alt+w p
e2e_key alt+w p
e2e_key ctrl+End
e2e_sleep_ms 500
shot redrawn
[[ "$(differing settled redrawn)" == 0 ]] ||
    e2e_fail "the view after loading was not the file's end drawn once ($(differing settled redrawn) pixels differ)"
