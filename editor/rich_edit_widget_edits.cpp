// The edits the editor makes itself through the caret it holds, in edit
// blocks, undo and redo among them, and the room the text limit leaves.
#include "editor/rich_edit_widget.h"

#include "editor/document_loader.h"
#include "editor/long_paragraph_keys.h"
#include "editor/paragraph_pieces.h"
#include "editor/text_index.h"

#include <QTextBlock>

int RichEditWidget::textLength() const { return TextIndex::textLength(*document()); }

qint64 RichEditWidget::room() const
{
    const QTextCursor cursor = textCursor();
    const QTextDocument &doc = *document();
    const qint64 selected =
        TextIndex::textPosition(doc, cursor.selectionEnd()) - TextIndex::textPosition(doc, cursor.selectionStart());
    return qint64(limit_) - (textLength() - selected);
}

void RichEditWidget::undo() { undoOrRedo(true); }
void RichEditWidget::redo() { undoOrRedo(false); }

// In an edit block, so that the cursor that QTextDocument places where the
// step was undone does not ask Qt's layout of the whole paragraph for its
// column.
void RichEditWidget::undoOrRedo(bool undo)
{
    DocumentLoader::finish(*document());
    if (isReadOnly() || !(undo ? document()->isUndoAvailable() : document()->isRedoAvailable()))
        return;
    keepCaret();
    QTextCursor cursor = held_;
    QTextCursor block(document());
    block.beginEditBlock();
    undo ? document()->undo(&cursor) : document()->redo(&cursor);
    block.endEditBlock();
    goal_x_ = -1;
    setTextCursor(cursor);
}

// Backspace deletes in a long paragraph, or at the start of a paragraph
// joins it to a long one above.
bool RichEditWidget::backspaceInPieces() const
{
    if (!held_.isNull())
        return true;
    const QTextCursor cursor = textCursor();
    const QTextBlock above = cursor.block().previous();
    return editorLayout() && !cursor.hasSelection() && cursor.atBlockStart() && above.isValid()
           && ParagraphPieces::needed(above);
}

bool RichEditWidget::keyInPieces(const QKeyEvent &key) const
{
    return editorLayout() && (!held_.isNull() || long_paragraph::concerns(textCursor(), key));
}

// Makes `edit` through a copy of the editor's cursor, which moves with the
// edit, and in an edit block: QTextCursor would otherwise ask Qt's layout of
// the whole paragraph for the caret's column after the edit, itemizing all
// of its text again (seconds in 200 million characters). Qt's text control
// is not told either, which would ask the same for the caret's rectangle.
// The caret the editor holds moves with the edit.
void RichEditWidget::editInPieces(const std::function<void(QTextCursor &)> &edit)
{
    keepCaret();
    const int position = held_.position();
    const int anchor = held_.anchor();
    QTextCursor cursor = held_;
    cursor.beginEditBlock();
    edit(cursor);
    cursor.endEditBlock();
    goal_x_ = -1;
    announce(position, anchor);
    settle();
    revealCaret();
}
