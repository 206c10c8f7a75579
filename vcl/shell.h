// Opening a file with the program the desktop associates with it.
#pragma once

#include "vcl/text_types.h"

class TForm;

inline constexpr int SW_SHOWNORMAL = 1;

// Asks the desktop to perform `operation` on `file`; returns at once.
int ShellExecute(TForm *owner, const String &operation, const String &file, const String &parameters,
                 const String &directory, int show_command);
