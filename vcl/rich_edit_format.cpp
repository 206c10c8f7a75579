#include "vcl/rich_edit.h"

bool TRichEdit::WordWrap() const { return true; }
void TRichEdit::SetWordWrap(bool) {}
void TRichEdit::SetFont(const TFont &font) { font_ = font; }
