// The windows of a program on the X server, and what they show.
#pragma once

#include "dark_mask.h"

#include <X11/Xlib.h>

#include <optional>
#include <sys/types.h>
#include <vector>

// The shown top-level windows of the process, in the order the window
// manager took them on (the main window first).
std::vector<Window> shownWindowsOf(Display *display, pid_t pid);

// The dark pixels of the window's upper part, where a document's first
// line is drawn: its top half, but at least its top 400 rows. Nullopt when
// the window cannot be read (it is gone or not shown).
std::optional<DarkMask> upperPartOf(Display *display, Window window);
