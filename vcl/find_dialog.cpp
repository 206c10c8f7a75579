#include "vcl/find_dialog.h"

bool TFindDialog::Execute() { return false; }
