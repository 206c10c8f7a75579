// The Qt side of a TMainMenu: the form's menu bar, built from the item tree.
#pragma once

class QMenuBar;
class TMainMenu;

// Adds to `bar` a menu for each title of `menu`, holding the title's
// commands, with automatic access keys in the bar and in each menu.
// Opening a menu raises its title's OnClick; choosing a command, the
// command's. The keys are assigned once, here: nothing changes a caption
// afterwards, so they are the keys each menu would assign when it first opens.
void fillMenuBar(QMenuBar &bar, const TMainMenu &menu);
