"""Reads the running program through AT-SPI, as a screen reader does, and
checks that its main window, the menu bar with every command item, and the
editor's text are all there. Run by test_accessibility.sh on the session bus
that it starts; needs python3-pyatspi.

Usage: check_accessibility.py WINDOW-TITLE EXPECTED-EDITOR-TEXT
Exit code 0 when everything is found, 1 with the reasons otherwise.
"""

import sys
import time

import pyatspi

# The menu as the user sees it: titles left to right, commands top to bottom.
# Screen readers get the captions without the access-key markers.
MENU = [
    ("Plik", ["Nowy", "Otwórz... ", "Zapisz", "Drukuj", "Zakończ"]),
    ("Edycja", ["Cofnij", "Wytnij", "Kopiuj", "Wklej", "Usuń", "Znajdź",
                "Zaznacz wszystko"]),
    ("Format", ["Zawijanie wierszy", "Czcionka"]),
    ("Widok", ["Pasek stanu"]),
    ("Pomoc", ["Wyswietl pomoc"]),
]
# How long the program may take to show everything on the accessibility bus.
WAIT_SECONDS = 20


def children(node):
    return [child for child in node if child is not None]


def descendants(node, role):
    """Every node below `node` with the given role name, depth first."""
    found = []
    for child in children(node):
        if child.getRoleName() == role:
            found.append(child)
        found.extend(descendants(child, role))
    return found


def find_window(title):
    """The top-level object with this exact name in any registered
    application, or None."""
    for application in children(pyatspi.Registry.getDesktop(0)):
        for window in children(application):
            if window.name == title:
                return window
    return None


def check_window_role(window):
    """Screen readers announce and list windows by their role: a main window
    must say it is one (a frame), not a mere part of one."""
    role = window.getRoleName()
    return [] if role == "frame" else [f"the main window's role is {role!r}, expected 'frame'"]


def check_menu(window):
    """The reasons why the menu bar differs from MENU; empty when it matches."""
    bars = descendants(window, "menu bar")
    if len(bars) != 1:
        return [f"{len(bars)} menu bars, expected one"]
    titles = [item for item in children(bars[0]) if item.getRoleName() == "menu item"]
    names = [title.name for title in titles]
    expected_names = [name for name, _ in MENU]
    if names != expected_names:
        return [f"menu bar titles {names}, expected {expected_names}"]
    problems = []
    for title, (name, commands) in zip(titles, MENU):
        shown = [item.name for item in descendants(title, "menu item")]
        if shown != commands:
            problems.append(f"menu {name!r} has {shown}, expected {commands}")
    return problems


def check_editor(window, expected):
    """The reasons why no editable text shows `expected`; empty when one does."""
    texts = []
    for node in descendants(window, "text"):
        if not node.getState().contains(pyatspi.STATE_EDITABLE):
            continue
        content = node.queryText()
        texts.append(content.getText(0, content.characterCount))
    if expected in texts:
        return []
    return [f"editable texts {texts}, expected one holding {expected!r}"]


def problems_seen(title, expected_text):
    """The reasons why the program does not yet look as it should; empty when
    it does."""
    window = find_window(title)
    if window is None:
        return [f"no window named {title!r} on the accessibility bus"]
    return check_window_role(window) + check_menu(window) + check_editor(window, expected_text)


def main():
    title, expected_text = sys.argv[1], sys.argv[2]
    # The program registers, and typed keys arrive, a moment after the window
    # shows: look again until everything is there or the time is up.
    deadline = time.monotonic() + WAIT_SECONDS
    problems = problems_seen(title, expected_text)
    while problems and time.monotonic() < deadline:
        time.sleep(0.2)
        problems = problems_seen(title, expected_text)
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
