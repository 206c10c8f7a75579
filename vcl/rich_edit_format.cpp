// The editor's wrap mode and font.
#include "vcl/rich_edit.h"

#include "editor/rich_edit_widget.h"
#include "vcl/internal/qt_font.h"

#include <QTextDocument>

namespace {

// Text without a colour of its own is drawn in the palette's text colour.
void setTextColor(QTextEdit &edit, const QColor &color)
{
    QPalette colours = edit.palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        colours.setColor(group, QPalette::Text, color);
    edit.setPalette(colours);
}

} // namespace

bool TRichEdit::WordWrap() const { return editor()->lineWrapMode() != QTextEdit::NoWrap; }

// The switch happens in place: the editor keeps its QTextDocument, so the
// text, every character and paragraph format and Modified() (the document's
// own flag) carry over untouched, and the editor's font stays the document's
// default format. What a newly created editor window starts without is
// reset here instead: the text limit is again the one MaxLength() gives, not
// the one of an Open, and the undo history starts anew. The widget never
// loses the keyboard focus, so the focus stays where it was.
//
// The horizontal scroll bar stays off in both modes. Without wrapping, the
// hidden bar's range still follows the longest line, so the view scrolls
// sideways to keep the caret in sight.
void TRichEdit::SetWordWrap(bool wrap)
{
    if (wrap == WordWrap())
        return;
    RichEditWidget *edit = editor();
    edit->setLineWrapMode(wrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    SetTextLimit(creationTextLimit());
    edit->document()->clearUndoRedoStacks();
    edit->ensureCursorVisible();
}

// Which text takes the new font: the font is the document's default
// character format (default_char_format.h), so every run that lacks a property of its
// own shows the font's value for it at once. Typed text and plain-text files
// have no formats of their own and show the whole font; text read from RTF
// names its face (when the file has a font table), size and style, and keeps
// them. A colour other than clWindowText becomes the editor's text colour:
// text without a colour of its own, RTF text of the automatic colour
// included, shows and is saved in it. The selection, the caret and
// Modified() do not change.
void TRichEdit::SetFont(const TFont &font)
{
    font_ = font;
    setDocumentFont(*editor()->document(), font);
    setTextColor(*editor(), toQColor(font.Color()));
}
