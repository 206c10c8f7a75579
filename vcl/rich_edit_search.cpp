// TRichEdit's text, selection and search, in positions that count each
// paragraph break as CR LF (see editor/text_index.h for how every other
// character counts).
#include "vcl/rich_edit.h"

#include "editor/long_paragraph_keys.h"
#include "editor/rich_edit_widget.h"
#include "editor/text_index.h"

#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

const String &TRichEdit::Text() { return textIndex().text(); }

int TRichEdit::SelStart() const
{
    return TextIndex::textPosition(*editor()->document(), editor()->textCursor().selectionStart());
}

// A selection's start to its end, whichever way it was made.
int TRichEdit::SelLength() const
{
    const QTextCursor cursor = editor()->textCursor();
    const QTextDocument &document = *editor()->document();
    return TextIndex::textPosition(document, cursor.selectionEnd())
           - TextIndex::textPosition(document, cursor.selectionStart());
}

void TRichEdit::SetSelStart(int position)
{
    QTextCursor cursor = editor()->textCursor();
    long_paragraph::place(cursor, TextIndex::documentPosition(*editor()->document(), position));
    editor()->setTextCursor(cursor);
}

// The selection runs from its start to start + length, clipped to the text;
// a negative length selects backwards from the start.
void TRichEdit::SetSelLength(int length)
{
    const QTextDocument &document = *editor()->document();
    const long long start = SelStart();
    const auto end = static_cast<int>(std::clamp<long long>(start + length, 0, TextIndex::textLength(document)));
    QTextCursor cursor = editor()->textCursor();
    long_paragraph::place(cursor, TextIndex::documentPosition(document, static_cast<int>(start)));
    long_paragraph::place(cursor, TextIndex::documentPosition(document, end), QTextCursor::KeepAnchor);
    editor()->setTextCursor(cursor);
    editor()->ensureCursorVisible();
}

int TRichEdit::FindText(const String &text, int start, int length, TSearchTypes options)
{
    return textIndex().find(text, start, length, (options & stMatchCase) != 0, (options & stWholeWord) != 0);
}

// Created on first use and again whenever the editor shows another document.
TextIndex &TRichEdit::textIndex()
{
    QTextDocument *document = editor()->document();
    if (!text_index_ || text_index_->document() != document)
        text_index_ = std::make_unique<TextIndex>(document);
    return *text_index_;
}
