// Opening a file with the program the desktop associates with it.
#pragma once

#include "vcl/text_types.h"

class TForm;

inline constexpr int SW_SHOWNORMAL = 1;

// Asks the desktop's opener (xdg-open or the desktop's own service) to open
// `file`, a path that a relative name resolves against the current folder at
// the moment of the call. No shell takes part, so blanks and shell
// characters in the path are only characters. Returns at once, without
// waiting for the opener; whether the file exists or opens is not looked at
// and nothing is shown. The desktop's opener has one operation, opening:
// `operation`, `parameters`, `directory` and `show_command` are accepted for
// the callers' sake and play no part; nor does `owner`.
// Returns 0 when the desktop could not be asked, 33 otherwise (a value above
// 32 meaning success, as callers of this function expect).
int ShellExecute(TForm *owner, const String &operation, const String &file, const String &parameters,
                 const String &directory, int show_command);
