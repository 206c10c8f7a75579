// The name under which a window shows in the desktop's task bar and task
// switcher, which may differ from the caption in its title bar.
#pragma once

class QString;
class QWidget;

// Gives the top-level `window` the task-bar name `name`. X11 desktops read it
// from the window's icon name, in both its forms (_NET_WM_ICON_NAME and the
// older WM_ICON_NAME); the latter is written once the window exists on the X
// server, so call this again after the window is first shown.
void setTaskBarName(QWidget &window, const QString &name);
