#include "vcl/file_dialog.h"

bool TOpenDialog::Execute() { return false; }
bool TSaveDialog::Execute() { return false; }
