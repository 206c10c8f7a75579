// Edits while a file is still loading: typing, Enter, Backspace and Delete
// before the last paragraph go through the loading's journal (see
// load_edit_journal.h) instead of taking the rest of the file in first,
// which holds the window for seconds in a large file. The journal covers
// the edits that the editor's own code makes in paragraphs laid out in
// pieces as well as Qt's control's, and makes each again once all is in the
// way the key's handler would have made it then.
#include "editor/rich_edit_widget.h"

#include "editor/document_loader.h"
#include "editor/inserted_length.h"
#include "editor/long_paragraph_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTextDocument>

void RichEditWidget::followLoading(QTextDocument &document)
{
    auto *loader = document.findChild<DocumentLoader *>(QString(), Qt::FindDirectChildrenOnly);
    if (!loader)
        return;
    connect(loader, &DocumentLoader::replayingEdits, this, [this] {
        const QTextCursor caret = textCursor();
        replayed_caret_.emplace(caret.anchor(), caret.position());
    });
    connect(loader, &DocumentLoader::loaded, this, &RichEditWidget::loadingEnded);
}

// The key's edit as keyPressEvent() would make it once all is in: through
// the editor's own code (`own`) or Qt's control.
std::optional<LoadEditJournal::Edit> RichEditWidget::simpleEdit(const QKeyEvent &event) const
{
    using Action = LoadEditJournal::Action;
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return std::nullopt;
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (event.modifiers() & Qt::ShiftModifier)
            return LoadEditJournal::Edit{Action::Type, QString(QChar::LineSeparator), caretInPieces()};
        return LoadEditJournal::Edit{Action::ParagraphBreak, QString(), caretInPieces()};
    case Qt::Key_Backspace: return LoadEditJournal::Edit{Action::DeleteBefore, QString(), backspaceInPieces()};
    case Qt::Key_Delete:
        if (!event.matches(QKeySequence::Delete))
            return std::nullopt;
        return LoadEditJournal::Edit{Action::DeleteAfter, QString(), keyInPieces(event)};
    default: {
        const QString typed = event.text();
        if (typed.isEmpty() || !typed.front().isPrint())
            return std::nullopt;
        return LoadEditJournal::Edit{Action::Type, typed, caretInPieces()};
    }
    }
}

// Makes a simple edit through the journal of a document still loading;
// false for any other key or edit, or none to make: the caller then takes
// the rest of the file in first. The text limit counts the text that is in.
bool RichEditWidget::editWhileLoading(const QKeyEvent &event)
{
    LoadEditJournal *journal = DocumentLoader::journal(*document());
    if (!journal || isReadOnly() || overwriteMode())
        return false;
    const std::optional<LoadEditJournal::Edit> edit = simpleEdit(event);
    if (!edit || !LoadEditJournal::takes(textCursor(), *edit))
        return false;
    const bool line_break = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
    const qint64 needed = line_break                                      ? 2
                          : edit->action == LoadEditJournal::Action::Type ? insertedLength(edit->text)
                                                                          : 0;
    if (room() < needed) {
        QApplication::beep();
        return true;
    }
    editInPieces([&](QTextCursor &cursor) { journal->make(cursor, *edit); });
    if (held_.isNull())
        ensureCursorVisible();
    return true;
}

// Once all is in, the edits journaled meanwhile have been taken back and
// made again: the caret and the selection go back to where they were then,
// in the same text.
void RichEditWidget::loadingEnded()
{
    if (const std::optional<std::pair<int, int>> kept = std::exchange(replayed_caret_, std::nullopt)) {
        QTextCursor caret = textCursor();
        if (caret.anchor() != kept->first || caret.position() != kept->second) {
            long_paragraph::place(caret, kept->first);
            long_paragraph::place(caret, kept->second, QTextCursor::KeepAnchor);
            placeCaret(caret, false);
        }
    }
    settle();
}
