#!/usr/bin/env bash
# The main window on a desktop with a window manager (Openbox), started
# three times in a row: the task bar and the task switcher name it by the
# title "Wertyk" (its icon name and class) while the title bar shows the
# caption; its frame starts at (215, 197) and stays there after an edge of
# the frame is dragged outwards and the window has snapped back to its
# designed size, with the window manager told to place the frame, not the
# client area (north-west gravity), each time.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_start_window_manager

hint() { xprop -id "$E2E_WINDOW" "$1" | sed -n 's/^[^=]*= *//p'; }

expect_names() {
    [[ "$(hint WM_NAME)" == "\"$E2E_MAIN_TITLE\"" ]] || e2e_fail "WM_NAME is $(hint WM_NAME)"
    [[ "$(hint _NET_WM_NAME)" == "\"$E2E_MAIN_TITLE\"" ]] || e2e_fail "_NET_WM_NAME is $(hint _NET_WM_NAME)"
    local property
    for property in WM_ICON_NAME _NET_WM_ICON_NAME _NET_WM_VISIBLE_ICON_NAME; do
        [[ "$(hint "$property")" == '"Wertyk"' ]] || e2e_fail "$property is '$(hint "$property")', expected \"Wertyk\""
    done
    [[ "$(hint WM_CLASS)" == '"wertyk", "Wertyk"' ]] || e2e_fail "WM_CLASS is $(hint WM_CLASS)"
}

frame_is() { [[ "$(e2e_frame_geometry "$E2E_WINDOW")" == "$1" ]]; }

gravity() { xprop -id "$E2E_WINDOW" WM_NORMAL_HINTS | sed -n 's/.*window gravity: *//p'; }

expect_in_place() { # WHEN
    e2e_wait_until 10 frame_is "$designed_frame" ||
        e2e_fail "$1: the frame is at $(e2e_frame_geometry "$E2E_WINDOW"), expected $designed_frame"
    [[ "$(gravity)" == NorthWest ]] || e2e_fail "$1: the window's gravity is $(gravity), expected NorthWest"
}

# Drags the frame's edge at (X, Y) by DX pixels sideways, in small steps as a
# hand does, and checks that the window did grow while it was held (it may
# snap back between two steps on a slow machine, so the widest is taken).
drag_edge() { # X Y DX
    local x=$1 y=$2 dx=$3 step width widest=0
    xdotool mousemove "$x" "$y"
    e2e_sleep_ms 200
    xdotool mousedown 1
    for step in 1 2 3 4 5; do
        xdotool mousemove $((x + step * dx / 5)) "$y"
        e2e_sleep_ms 40
        width=$(e2e_frame_geometry "$E2E_WINDOW" | cut -d' ' -f3)
        ((width > widest)) && widest=$width
    done
    xdotool mouseup 1
    ((widest > designed_width)) || e2e_fail "the drag at ($x, $y) did not widen the window (width $widest)"
}

for start in 1 2 3; do
    e2e_start
    e2e_wait_window "$E2E_MAIN_TITLE"
    e2e_wait_until 5 e2e_frame_geometry "$E2E_WINDOW" >/dev/null || e2e_fail "the window manager framed no window"
    read -r x y designed_width height < <(e2e_frame_geometry "$E2E_WINDOW")
    designed_frame="215 197 $designed_width $height"
    expect_in_place "start $start"
    expect_names

    drag_edge $((x + designed_width - 1)) $((y + height / 2)) 60
    expect_in_place "start $start, after a drag of the right edge"
    drag_edge "$x" $((y + height / 2)) -60
    expect_in_place "start $start, after a drag of the left edge"

    xdotool windowfocus --sync "$E2E_WINDOW"
    e2e_key alt+p a
    e2e_expect_exit 0
done
