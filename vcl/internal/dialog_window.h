// What every dialog of the framework shares on the desktop: the frame of a
// dialog and the place where it opens.
#pragma once

class QWidget;

// Gives `dialog` the frame of a dialog: a title bar with the system menu and
// a close button, no minimise or maximise button. Call it before the dialog
// is first shown; it resets the window's flags.
void setDialogFrame(QWidget &dialog);

// Moves `dialog`, before it is shown, onto the monitor of `owner` (the main
// window; the dialog's own screen when null), centred across the monitor's
// work area and with its frame a third of the way down it. The frame that
// the window manager adds is taken to be the owner's until the dialog has
// been shown once and has one of its own.
void placeDialog(QWidget &dialog, const QWidget *owner);

// Places `dialog` as placeDialog() does each time it is shown, once it has
// laid itself out for the showing (some of Qt's dialogs change their size
// as they show). Call it once for each dialog; `dialog` keeps what this
// installs.
void placeDialogWhenShown(QWidget &dialog, const QWidget *owner);
