# Helpers for the end-to-end tests: each test sources this file, calls
# e2e_init with the path of the built program, and then drives the real
# program on a private X server (Xvfb) with real key presses, as a person
# would. Everything the test starts is stopped, and its temporary folder
# removed, when the test's shell exits.
#
# Exit codes follow CTest's conventions: 0 passed, 1 failed, 77 skipped
# (the CMake file sets SKIP_RETURN_CODE 77).

set -euo pipefail

E2E_SKIP=77
E2E_MAIN_TITLE="Bez nazwy - Wertyk ZORBEL"
# Delay between key presses, in milliseconds: long enough for a menu to open
# before the next key arrives.
E2E_KEY_DELAY_MS=${E2E_KEY_DELAY_MS:-120}

E2E_NAME=$(basename "$0" .sh)
E2E_TMP=""
E2E_XVFB_PID=""
E2E_PID=""
E2E_WM_PID=""
E2E_PROGRAM=""

e2e_log() { echo "[$E2E_NAME] $*" >&2; }

# Ends the test as skipped, saying why.
e2e_skip() {
    echo "SKIP: $*" >&2
    exit "$E2E_SKIP"
}

# Ends the test as failed: says why, shows what the program printed and keeps
# a picture of the screen beside the test's working folder for a post-mortem.
e2e_fail() {
    echo "FAIL: $*" >&2
    if [[ -n "$E2E_TMP" && -s "$E2E_TMP/program.log" ]]; then
        echo "--- program output:" >&2
        cat "$E2E_TMP/program.log" >&2
    fi
    if [[ -n "$E2E_XVFB_PID" ]] && command -v xwd >/dev/null && command -v convert >/dev/null; then
        xwd -root -silent | convert xwd:- "$PWD/$E2E_NAME-failure.png" 2>/dev/null &&
            echo "--- screen at the failure: $PWD/$E2E_NAME-failure.png" >&2
    fi
    exit 1
}

e2e_require_commands() { # COMMAND...
    local command
    for command in "$@"; do
        command -v "$command" >/dev/null ||
            e2e_skip "'$command' is not installed (scripts/install-packages test installs it)"
    done
}

# Runs the test again on a private session bus of its own, unless it runs on
# one already: call it as `e2e_use_private_session_bus "$0" "$@"` before
# e2e_init. Skips without dbus-run-session.
e2e_use_private_session_bus() { # SCRIPT [ARGUMENT...]
    [[ -z "${E2E_PRIVATE_SESSION_BUS:-}" ]] || return 0
    command -v dbus-run-session >/dev/null || e2e_skip "dbus-run-session is not installed (package dbus)"
    E2E_PRIVATE_SESSION_BUS=1 exec dbus-run-session -- "$@"
}

e2e_accessibility_bus_answers() {
    dbus-send --session --dest=org.a11y.Bus --print-reply /org/a11y/bus \
        org.a11y.Bus.GetAddress >"$E2E_TMP/bus.log" 2>&1
}

# Starts the accessibility bus on the test's private session bus (call it
# after e2e_init). Asking for the bus's address has the session bus start it
# (package at-spi2-core), with the test's own home and runtime folder: there
# it keeps its socket, where the bus of another test running at the same
# time neither replaces nor removes it. Skips when the bus does not answer.
e2e_start_accessibility_bus() {
    dbus-update-activation-environment HOME XDG_RUNTIME_DIR XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME ||
        e2e_skip "the session bus does not take the test's home and runtime folder"
    e2e_wait_until 10 e2e_accessibility_bus_answers ||
        e2e_skip "the accessibility bus did not start: $(cat "$E2E_TMP/bus.log")"
}

e2e_cleanup() {
    if [[ -n "$E2E_PID" ]] && kill -0 "$E2E_PID" 2>/dev/null; then
        kill "$E2E_PID" 2>/dev/null || true
        wait "$E2E_PID" 2>/dev/null || true
    fi
    if [[ -n "$E2E_WM_PID" ]]; then
        kill "$E2E_WM_PID" 2>/dev/null || true
        wait "$E2E_WM_PID" 2>/dev/null || true
    fi
    if [[ -n "$E2E_XVFB_PID" ]]; then
        kill "$E2E_XVFB_PID" 2>/dev/null || true
        wait "$E2E_XVFB_PID" 2>/dev/null || true
    fi
    [[ -z "$E2E_TMP" ]] || rm -rf "$E2E_TMP"
}

# Runs COMMAND... every 50 ms until it succeeds; fails after SECONDS.
e2e_wait_until() { # SECONDS COMMAND...
    local seconds=$1; shift
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.05
    done
}

# Starts Xvfb on a display number that the server picks itself (-displayfd),
# so tests running side by side never race for one; gives it a Polish
# keyboard layout so that xdotool types Polish letters with their own keys.
e2e_start_display() {
    local display_file="$E2E_TMP/display"
    Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1280x1024x24 \
        3>"$display_file" >"$E2E_TMP/xvfb.log" 2>&1 &
    E2E_XVFB_PID=$!
    e2e_wait_until 20 test -s "$display_file" ||
        e2e_fail "Xvfb did not start: $(cat "$E2E_TMP/xvfb.log")"
    export DISPLAY=":$(head -n1 "$display_file")"
    setxkbmap -display "$DISPLAY" pl || e2e_fail "setxkbmap pl failed on $DISPLAY"
    e2e_log "X server on $DISPLAY"
}

e2e_window_manager_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# Starts Openbox on the test's display, for tests of what a desktop shows
# (frames, task-bar names, placement); a window mapped while the window
# manager is still starting may never be managed, so this waits for it.
e2e_start_window_manager() {
    e2e_require_commands openbox xprop xwininfo
    openbox >"$E2E_TMP/openbox.log" 2>&1 &
    E2E_WM_PID=$!
    e2e_wait_until 10 e2e_window_manager_ready ||
        e2e_fail "openbox did not start: $(cat "$E2E_TMP/openbox.log")"
}

# The window's frame on the screen as "X Y WIDTH HEIGHT": its own rectangle
# grown by the frame extents that the window manager publishes; fails when
# the window manager has not framed it (yet).
e2e_frame_geometry() { # WINDOW
    local extents left right top bottom
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ',')
    [[ -n "$extents" ]] || return 1
    read -r left right top bottom <<<"$extents"
    xwininfo -id "$1" | awk -v l="$left" -v r="$right" -v t="$top" -v b="$bottom" '
        /Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
        /Width:/ {w = $NF} /Height:/ {h = $NF}
        END {print x - l, y - t, w + l + r, h + t + b}'
}

# Prepares the test: checks the tools, makes a private home and runtime
# folder (so no settings of the user's leak in or out) and starts the display.
e2e_init() { # PROGRAM
    E2E_PROGRAM=${1:?usage: $0 PATH-OF-THE-PROGRAM}
    [[ -x "$E2E_PROGRAM" ]] || e2e_fail "no program at '$E2E_PROGRAM'"
    e2e_require_commands Xvfb setxkbmap xdotool xclip
    E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/wertyk-e2e.XXXXXX")
    trap e2e_cleanup EXIT
    mkdir -p -m 700 "$E2E_TMP/home" "$E2E_TMP/runtime"
    export HOME="$E2E_TMP/home" XDG_RUNTIME_DIR="$E2E_TMP/runtime"
    export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache"
    e2e_start_display
}

# Starts the program on the test's display, its output going to the log that
# a failure shows. Extra variables may be given as NAME=VALUE before the
# arguments (as for env).
e2e_start() { # [NAME=VALUE...] [ARGUMENT...]
    env QT_QPA_PLATFORM=xcb "$@" "$E2E_PROGRAM" >"$E2E_TMP/program.log" 2>&1 &
    E2E_PID=$!
}

# Waits until a window of exactly this title is shown, makes it the focus
# window and sets E2E_WINDOW; fails at once if the program ends first. No
# window manager runs: the server gives the keyboard to the window focused here.
e2e_wait_window() { # TITLE [SECONDS]
    local title=$1 seconds=${2:-20}
    local pattern="^$(printf '%s' "$title" | sed 's/[][\.*^$+?(){}|]/\\&/g')\$"
    local deadline=$((SECONDS + seconds)) status=0
    E2E_WINDOW=""
    until [[ -n "$E2E_WINDOW" ]]; do
        if e2e_program_ended; then
            wait "$E2E_PID" || status=$?
            E2E_PID=""
            e2e_fail "the program ended with exit code $status before showing '$title'"
        fi
        ((SECONDS < deadline)) || e2e_fail "no window titled '$title' within $seconds s"
        sleep 0.05
        E2E_WINDOW=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n1 || true)
    done
    xdotool windowfocus --sync "$E2E_WINDOW"
}

# The ids of every shown window with exactly this title, one per line.
e2e_windows_titled() { # TITLE
    local id
    for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null || true); do
        [[ "$(xdotool getwindowname "$id" 2>/dev/null)" == "$1" ]] && echo "$id"
    done
    return 0
}

e2e_no_window_titled() { [[ -z "$(e2e_windows_titled "$1")" ]]; }

# Waits until no window bears TITLE (a dialog has closed), then gives the
# keyboard back to WINDOW. A window that a modal dialog disabled takes keys
# again only once the program has finished the command, so a person's short
# pause comes first.
e2e_wait_dialog_closed() { # TITLE WINDOW
    e2e_wait_until 10 e2e_no_window_titled "$1" || e2e_fail "the '$1' dialog is still open"
    e2e_sleep_ms 500
    xdotool windowfocus --sync "$2"
}

# Presses keys one after the other, as xdotool names them: "alt+e", "a",
# "ctrl+a", "Return".
e2e_key() { # KEY...
    xdotool key --clearmodifiers --delay "$E2E_KEY_DELAY_MS" "$@"
    e2e_sleep_ms "$E2E_KEY_DELAY_MS"
}

e2e_sleep_ms() { # MILLISECONDS
    sleep "$(($1 / 1000)).$(printf '%03d' $(($1 % 1000)))"
}

# Types text as key presses (Polish letters through the Polish layout).
e2e_type() { # TEXT
    xdotool type --delay 25 -- "$1"
}

# What the X clipboard holds as text; empty when nothing owns it.
e2e_clipboard() {
    timeout 5 xclip -o -selection clipboard 2>/dev/null || true
}

e2e_clipboard_is() { [[ "$(e2e_clipboard)" == "$1" ]]; }

# Waits until the clipboard holds exactly TEXT.
e2e_expect_clipboard() { # TEXT [SECONDS]
    e2e_wait_until "${2:-5}" e2e_clipboard_is "$1" ||
        e2e_fail "clipboard holds '$(e2e_clipboard)', expected '$1'"
}

# Waits for the program to end and checks its exit code.
e2e_expect_exit() { # CODE [SECONDS]
    local expected=$1 seconds=${2:-10} status=0
    e2e_wait_until "$seconds" e2e_program_ended ||
        e2e_fail "the program is still running $seconds s later"
    wait "$E2E_PID" || status=$?
    E2E_PID=""
    ((status == expected)) || e2e_fail "exit code $status, expected $expected"
}

e2e_program_ended() { ! kill -0 "$E2E_PID" 2>/dev/null; }
