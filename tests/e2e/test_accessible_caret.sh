#!/usr/bin/env bash
# The editor's test of what assistive technology sees of the caret in long
# paragraphs, run where the platform has an accessibility bridge: on X11,
# with a private session bus and its own accessibility bus, so that the
# caret's moves are told as events too. Skips when the buses cannot be
# started here.
source "$(dirname "$0")/lib.sh"
e2e_use_private_session_bus "$0" "$@"
e2e_init "$@"
# Windows become active only under a window manager.
e2e_start_window_manager

e2e_start_accessibility_bus

QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$E2E_PROGRAM" >"$E2E_TMP/program.log" 2>&1 ||
    e2e_fail "what assistive technology sees of the caret differs from what the editor shows"
if grep -q '^SKIP' "$E2E_TMP/program.log"; then
    e2e_fail "the accessibility bridge was on, yet a test of it skipped: $(grep -A1 '^SKIP' "$E2E_TMP/program.log")"
fi
