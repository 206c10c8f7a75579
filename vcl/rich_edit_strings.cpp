#include "vcl/rich_edit.h"

void TRichEditStrings::Clear() {}
void TRichEditStrings::LoadFromFile(const String &) {}
void TRichEditStrings::SaveToFile(const String &) {}
