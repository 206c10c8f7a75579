#include "vcl/rich_edit.h"

#include "editor/document_loader.h"
#include "editor/rich_edit_widget.h"
#include "editor/text_index.h"
#include "vcl/internal/control_private.h"
#include "vcl/internal/qt_font.h"

#include <QTextDocument>

TRichEdit::TRichEdit(TComponent *owner) : TControl(owner, std::make_unique<Private>(new RichEditWidget))
{
    SetTextLimit(creationTextLimit());
    setDocumentFont(*editor()->document(), font_);
}

TRichEdit::~TRichEdit() = default;

RichEditWidget *TRichEdit::editor() const
{
    RichEditWidget *edit = widget();
    DocumentLoader::finish(*edit->document());
    return edit;
}

RichEditWidget *TRichEdit::widget() const { return static_cast<RichEditWidget *>(d().widget.data()); }

void TRichEdit::SetFocus()
{
    QWidget *window = widget()->window();
    window->activateWindow();
    window->raise();
    widget()->setFocus(Qt::OtherFocusReason);
}

bool TRichEdit::Focused() const { return widget()->hasFocus(); }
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
    widget()->setTextLimit(limit);
}

// A file still loading leaves the flag as it was, so neither waits for the rest.
bool TRichEdit::Modified() const { return widget()->document()->isModified(); }
void TRichEdit::SetModified(bool modified) { widget()->document()->setModified(modified); }
