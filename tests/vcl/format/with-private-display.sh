#!/usr/bin/env bash
# Runs a command on a private X server (Xvfb) under Qt's X11 platform, for
# tests that need what the offscreen platform lacks: its desktop services,
# which run xdg-open. No desktop is named, so Qt's generic opener is used.
# Exits 77 (skipped) when Xvfb is not installed.
set -euo pipefail

command -v Xvfb >/dev/null || {
    echo "SKIP: Xvfb is not installed (scripts/install-packages test installs it)" >&2
    exit 77
}
work=$(mktemp -d "${TMPDIR:-/tmp}/wertyk-display.XXXXXX")
xvfb_pid=""
cleanup() {
    [[ -z "$xvfb_pid" ]] || { kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; }
    rm -rf "$work"
}
trap cleanup EXIT

# The server picks a free display itself, so tests may run side by side.
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 200); do
    [[ -s "$work/display" ]] && break
    sleep 0.05
done
[[ -s "$work/display" ]] || { echo "Xvfb did not start: $(cat "$work/xvfb.log")" >&2; exit 1; }

export DISPLAY=":$(head -n1 "$work/display")" QT_QPA_PLATFORM=xcb
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID
"$@"
