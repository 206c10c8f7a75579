#include "vcl/rich_edit.h"

#include "vcl/qt_font.h"
#include "editor/rich_edit_widget.h"
#include "editor/text_index.h"

#include <QTextDocument>

TRichEdit::TRichEdit(TComponent *owner) : TControl(owner, new RichEditWidget)
{
    SetTextLimit(creationTextLimit());
    setDocumentFont(*editor()->document(), font_);
}

TRichEdit::~TRichEdit() = default;

RichEditWidget *TRichEdit::editor() const
{
    return static_cast<RichEditWidget *>(Widget());
}

void TRichEdit::SetFocus()
{
    QWidget *window = editor()->window();
    window->activateWindow();
    window->raise();
    editor()->setFocus(Qt::OtherFocusReason);
}

bool TRichEdit::Focused() const { return editor()->hasFocus(); }
void TRichEdit::Undo() { editor()->undo(); }
void TRichEdit::CutToClipboard() { editor()->cut(); }
void TRichEdit::CopyToClipboard() { editor()->copy(); }
void TRichEdit::PasteFromClipboard() { editor()->paste(); }
void TRichEdit::SelectAll() { editor()->selectAll(); }

void TRichEdit::SetScrollBars(TScrollStyle style)
{
    scroll_bars_ = style;
    // Lines never run past the edge while wrapping, and scroll sideways with
    // the caret otherwise: the editor never shows a horizontal bar.
    const bool vertical = style == TScrollStyle::ssVertical || style == TScrollStyle::ssBoth;
    editor()->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void TRichEdit::SetTextLimit(int limit)
{
    text_limit_ = limit;
    editor()->setTextLimit(limit);
}

bool TRichEdit::Modified() const { return editor()->document()->isModified(); }
void TRichEdit::SetModified(bool modified) { editor()->document()->setModified(modified); }
QTextDocument *TRichEdit::Document() const { return editor()->document(); }

void TRichEdit::ReplaceDocument(std::unique_ptr<QTextDocument> document)
{
    text_index_.reset();
    setDocumentFont(*document, font_);
    document->setUndoRedoEnabled(true);
    // The editor deletes the document it showed when it was the editor's own.
    document->setParent(editor());
    editor()->showDocument(document.release());
}
