#include "vcl/print_dialog.h"

bool TPrintDialog::Execute() { return false; }
