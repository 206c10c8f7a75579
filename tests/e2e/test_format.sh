#!/usr/bin/env bash
# Format and view as a person meets them: "Zawijanie wierszy" (Alt+F, Z)
# switched off and on again under a line longer than the window keeps the
# text exactly (copied through "Zaznacz wszystko" and "Kopiuj" after each
# switch), a command chosen after another menu was left with Escape gives
# the keys back to the editor, and "Pasek stanu" (Alt+W, P) hides the
# status bar, the editor taking its strip, and shows it again.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_require_commands import

e2e_start
e2e_wait_window "$E2E_MAIN_TITLE"

# The colour of one pixel of the main window, as #RRGGBB.
pixel() { # X Y
    import -window "$E2E_WINDOW" -crop "1x1+$1+$2" +repage txt:- 2>/dev/null |
        grep -o '#[0-9A-Fa-f]\{6\}' | head -n1
}

text=''
for i in $(seq 1 24); do text+="słowo$i "; done
text+='koniec'
e2e_type "$text"

for switch in off on; do
    e2e_key alt+f z
    e2e_key alt+e a
    e2e_key alt+e k
    e2e_expect_clipboard "$text"
    e2e_log "word wrap $switch: the text is unchanged"
done

# A menu left with Escape leaves Qt's menu bar holding the keys; a command
# chosen from another menu after that gives them back to the editor.
e2e_key alt+w Escape alt+f z ctrl+End
e2e_type "X"
e2e_key alt+e a alt+e k
e2e_expect_clipboard "${text}X"
e2e_key alt+f z
e2e_log "after a menu left with Escape, a command gives the keys back to the editor"

eval "$(xdotool getwindowgeometry --shell "$E2E_WINDOW")"
# A pixel in the bottom strip, where the bar lies, and one in the empty
# middle of the editor.
strip_x=$((WIDTH / 2)) strip_y=$((HEIGHT - 8))
middle_x=$((WIDTH / 2)) middle_y=$((HEIGHT / 2))
editor=$(pixel "$middle_x" "$middle_y")
[[ -n "$editor" ]] || e2e_fail "cannot read the window's pixels"
[[ "$(pixel "$strip_x" "$strip_y")" != "$editor" ]] ||
    e2e_fail "the bottom strip looks like the editor while the status bar shows"

e2e_key alt+w p
e2e_wait_until 5 test "$(pixel "$strip_x" "$strip_y")" == "$editor" ||
    e2e_fail "the editor did not take the status bar's strip: $(pixel "$strip_x" "$strip_y") there, $editor in the editor"
e2e_log "status bar hidden: the editor reaches the bottom"

e2e_key alt+w p
e2e_wait_until 5 test "$(pixel "$strip_x" "$strip_y")" != "$editor" ||
    e2e_fail "the status bar did not come back"
e2e_log "status bar shown again"

e2e_key alt+p a
e2e_expect_exit 0
