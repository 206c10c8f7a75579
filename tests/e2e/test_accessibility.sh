#!/usr/bin/env bash
# A screen reader sees the program: on a private session bus with its own
# accessibility bus, an AT-SPI client finds the main window, the five menu
# titles with every command item, and the text typed into the editor.
# Skips when the session or accessibility bus cannot be started here.
source "$(dirname "$0")/lib.sh"
e2e_use_private_session_bus "$0" "$@"
python=/usr/bin/python3
"$python" -c 'import pyatspi' 2>/dev/null || e2e_skip "no pyatspi for $python (package python3-pyatspi)"
e2e_init "$@"

e2e_start_accessibility_bus

e2e_start QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
e2e_wait_window "$E2E_MAIN_TITLE"
text='Zażółć gęślą jaźń'
e2e_type "$text"

timeout 60 "$python" "$(dirname "$0")/check_accessibility.py" "$E2E_MAIN_TITLE" "$text" ||
    e2e_fail "the accessibility client does not see the window as the user does"
