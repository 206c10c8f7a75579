#include "vcl/font_dialog.h"

bool TFontDialog::Execute() { return false; }
