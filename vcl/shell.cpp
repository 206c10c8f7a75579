#include "vcl/shell.h"

int ShellExecute(TForm *, const String &, const String &, const String &, const String &, int) { return 0; }
