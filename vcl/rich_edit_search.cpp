#include "vcl/rich_edit.h"
#include "vcl/text_index.h"

const String &TRichEdit::Text() { return textIndex().text(); }
int TRichEdit::SelStart() const { return 0; }
void TRichEdit::SetSelStart(int) {}
int TRichEdit::SelLength() const { return 0; }
void TRichEdit::SetSelLength(int) {}
int TRichEdit::FindText(const String &, int, int, TSearchTypes) { return -1; }
TextIndex &TRichEdit::textIndex()
{
    if (!text_index_)
        text_index_ = std::make_unique<TextIndex>(Document());
    return *text_index_;
}
