#include "editor/rich_edit_widget.h"

#include "editor/document_loader.h"
#include "editor/editor_layout.h"
#include "editor/long_paragraph_keys.h"
#include "editor/paragraph_pieces.h"
#include "editor/rich_text_clipboard.h"
#include "editor/text_index.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleHints>
#include <QTextBlock>
#include <QTextDocumentFragment>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

// A modifier pressed on its own, which changes nothing in the text.
bool onlyModifier(const QKeyEvent &event)
{
    switch (event.key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta: return true;
    default: return false;
    }
}

// Keys that only move the caret or the selection, with or without Shift
// (by characters, words, lines, pages, to a line's ends and to the start),
// and the modifier keys pressed on their own: these may act on a document
// that is still loading, as within the text already in it they give what
// they would give on all of it.
bool movesWithinText(const QKeyEvent &event)
{
    if (onlyModifier(event))
        return true;
    const Qt::KeyboardModifiers held = event.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    switch (event.key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home: return held == Qt::NoModifier || held == Qt::ControlModifier;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End: return held == Qt::NoModifier;
    default: return false;
    }
}

// Ctrl+End, with Shift or without: a move to where a loading document has
// not got yet.
bool jumpsToEnd(const QKeyEvent &event)
{
    return event.key() == Qt::Key_End
           && (event.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == Qt::ControlModifier;
}

// The length that `text` adds to the editor when inserted as plain text:
// Qt makes a paragraph break, two characters in the editor's count, of each
// "\r\n", lone "\r", "\n" and U+2029. `fitting`, when given, receives the
// longest start of `text` that adds no more than `room`, never ending inside
// a line break or between the halves of a surrogate pair.
qint64 insertedLength(const QString &text, qint64 room = -1, QString *fitting = nullptr)
{
    qint64 length = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        qsizetype units = 1;
        int cost = 1;
        if (c == u'\r' || c == u'\n' || c == QChar::ParagraphSeparator) {
            cost = 2;
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                units = 2;
        } else if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            units = 2;
            cost = 2;
        }
        if (room >= 0 && length + cost > room)
            break;
        if (fitting)
            fitting->append(text.mid(i, units));
        length += cost;
        i += units - 1;
    }
    return length;
}

} // namespace

RichEditWidget::RichEditWidget()
{
    setTabChangesFocus(true);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Qt draws a selection in the inactive colours only while a menu has the
    // keyboard (see seemsFocused()), where the user sees the editor focused.
    QPalette colours = palette();
    for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        colours.setBrush(QPalette::Inactive, role, colours.brush(QPalette::Active, role));
    setPalette(colours);
    installLayout(*document());
    followTextControl();
    connect(&blink_, &QTimer::timeout, this, [this] {
        caret_off_ = !caret_off_;
        repaintCaret();
    });
    connect(this, &QTextEdit::cursorPositionChanged, this, &RichEditWidget::followBlink);
    QAccessible::installActivationObserver(this);
}

RichEditWidget::~RichEditWidget()
{
    QAccessible::removeActivationObserver(this);
    stopOwnBlink();
}

void RichEditWidget::accessibilityActiveChanged(bool active)
{
    reader_on_ = active;
    settle();
}

// Qt's text control repaints the caret at each blink at the rectangle that
// its layout of the whole paragraph gives, which after an edit itemizes all
// of the paragraph's text again (seconds in 200 million characters). While
// the editor keeps the caret itself (see the header) and has the focus, the
// application's caret blinking is off (only the focused widget shows a
// caret, so no other is affected) and the editor blinks its caret itself; a
// move or an edit shows it at once.
void RichEditWidget::followBlink()
{
    if (!hasFocus() || held_.isNull()) {
        stopOwnBlink();
        return;
    }
    QStyleHints &hints = *QGuiApplication::styleHints();
    if (flash_time_ < 0) {
        flash_time_ = hints.cursorFlashTime();
        hints.setCursorFlashTime(0);
    }
    caret_off_ = false;
    if (flash_time_ >= 2)
        blink_.start(flash_time_ / 2);
    repaintCaret();
}

void RichEditWidget::stopOwnBlink()
{
    if (flash_time_ < 0)
        return;
    blink_.stop();
    caret_off_ = false;
    QGuiApplication::styleHints()->setCursorFlashTime(std::exchange(flash_time_, -1));
}

// The selection held shows or hides with the focus (see paintEvent()).
void RichEditWidget::focusInEvent(QFocusEvent *event)
{
    QTextEdit::focusInEvent(event);
    followBlink();
    if (!held_.isNull())
        viewport()->update();
}

void RichEditWidget::focusOutEvent(QFocusEvent *event)
{
    stopOwnBlink();
    QTextEdit::focusOutEvent(event);
    if (!held_.isNull())
        viewport()->update();
}

// QTextEdit's text control asks for the caret to be shown and repainted at
// the rectangle that Qt's own text layout gives it; these follow each
// request for the caret the editor keeps, which for Qt's control is the
// null cursor it holds meanwhile.
void RichEditWidget::followTextControl()
{
    for (QObject *child : children()) {
        if (child->inherits("QWidgetTextControl")) {
            control_ = child;
            connect(child, SIGNAL(visibilityRequest(QRectF)), this, SLOT(revealCaret()));
            connect(child, SIGNAL(updateRequest(QRectF)), this, SLOT(repaintCaret()));
        }
    }
}

EditorLayout *RichEditWidget::editorLayout() const
{
    return qobject_cast<EditorLayout *>(document()->documentLayout());
}

bool RichEditWidget::inPieces(int position) const
{
    return editorLayout() && ParagraphPieces::needed(document()->findBlock(position));
}

// Assistive technology (a screen reader) reads the caret and the selection
// through Qt's accessibility interface for QTextEdit, which knows only the
// control's cursor and tells of the caret's moves only when the control
// makes them: while it is active, Qt's control has the caret everywhere, at
// the cost of Qt's layout of a long paragraph at each move and edit, and the
// editor keeps only showing the caret there from the pieces. (An interface
// of the editor's own would have to match all else that Qt's tells: text by
// words, lines and sentences, its formats, each character's rectangle.)
// While a file loads, the editor keeps the caret all the same: Qt's
// control, holding a cursor in a paragraph that each slice appended to
// lengthens, would lay out all of it again at each slice (half a minute
// and four times the memory for a paragraph of 100 million characters).
bool RichEditWidget::wantsHolding(const QTextCursor &cursor) const
{
    return (!reader_on_ || DocumentLoader::isLoading(*document())) && !cursor.isNull()
           && cursor.document() == document() && (inPieces(cursor.position()) || inPieces(cursor.anchor()));
}

bool RichEditWidget::caretInPieces() const { return !held_.isNull() || inPieces(textCursor().position()); }

QTextCursor RichEditWidget::textCursor() const { return held_.isNull() ? QTextEdit::textCursor() : held_; }

void RichEditWidget::setTextCursor(const QTextCursor &cursor) { placeCaret(cursor, true); }

void RichEditWidget::placeCaret(const QTextCursor &cursor, bool reveal)
{
    if (!wantsHolding(cursor)) {
        const bool was_held = !held_.isNull();
        held_ = QTextCursor();
        QTextEdit::setTextCursor(cursor);
        if (was_held)
            viewport()->update();
        return;
    }
    const QTextCursor before = textCursor();
    const int position = before.position();
    const int anchor = before.anchor();
    parkControl();
    held_ = cursor;
    announce(position, anchor);
    if (reveal)
        revealCaret();
    // Also after the caret went to Qt's control and back where it was.
    followBlink();
}

// Takes the caret from Qt's control wherever it is, for an edit the editor
// makes itself; settle() gives it back after the edit where it is no longer
// in pieces.
void RichEditWidget::keepCaret()
{
    if (!held_.isNull())
        return;
    held_ = QTextEdit::textCursor();
    parkControl();
}

// Qt's control takes a null cursor silently: it would otherwise scroll to
// and repaint what it takes for the caret's place.
void RichEditWidget::parkControl()
{
    if (QTextEdit::textCursor().isNull())
        return;
    const QSignalBlocker quiet(control_.data());
    QTextEdit::setTextCursor(QTextCursor());
}

void RichEditWidget::handOver()
{
    if (held_.isNull())
        return;
    QTextEdit::setTextCursor(std::exchange(held_, QTextCursor()));
    viewport()->update();
}

// Who holds the caret follows where it is now.
void RichEditWidget::settle()
{
    if (held_.isNull() ? wantsHolding(QTextEdit::textCursor()) : !wantsHolding(held_))
        setTextCursor(textCursor());
}

// What Qt's control does may end in an edit of ours, which takes the caret
// back from it (see editInPieces()), and then scroll to where it takes a null
// cursor to be: the top.
void RichEditWidget::leaveToQt(const std::function<void()> &work)
{
    handOver();
    work();
    settle();
    revealCaret();
}

// What Qt's control would tell and repaint for the caret held, which was
// at `position` with the selection from `anchor`.
void RichEditWidget::announce(int position, int anchor)
{
    const QTextCursor &now = held_;
    const bool had_selection = position != anchor;
    if (had_selection || now.hasSelection()) {
        viewport()->update();
    } else {
        repaintCaret(position);
        repaintCaret(now.position());
    }
    if (position != now.position())
        emit cursorPositionChanged();
    if (std::min(position, anchor) != now.selectionStart() || std::max(position, anchor) != now.selectionEnd())
        emit selectionChanged();
    if (had_selection != now.hasSelection())
        emit copyAvailable(now.hasSelection());
    updateMicroFocus();
}

void RichEditWidget::ensureCursorVisible()
{
    if (held_.isNull())
        QTextEdit::ensureCursorVisible();
    else
        revealCaret();
}

// Qt's control, with the caret in a paragraph laid out in pieces, scrolls
// to the paragraph's top (its own layout of the paragraph is empty) before
// this puts the caret in view.
void RichEditWidget::revealCaret()
{
    if (!caretInPieces())
        return;
    EditorLayout &layout = *editorLayout();
    layout.reportSizeNow();
    const QRect caret = layout.caretRect(textCursor().position()).toAlignedRect().adjusted(-5, 0, 5, 0);
    const auto reveal = [](QScrollBar *bar, int from, int to, int shown) {
        if (from < bar->value())
            bar->setValue(from);
        else if (to > bar->value() + shown)
            bar->setValue(to - shown);
    };
    reveal(verticalScrollBar(), caret.top(), caret.bottom() + 1, viewport()->height());
    reveal(horizontalScrollBar(), caret.left(), caret.right() + 1, viewport()->width());
}

void RichEditWidget::repaintCaret()
{
    if (caretInPieces())
        repaintCaret(textCursor().position());
}

void RichEditWidget::repaintCaret(int position)
{
    // What a file's loading appends comes after the caret and never moves
    // it; placing the caret would lay out each appended piece.
    if (!editorLayout() || DocumentLoader::isLoading(*document()))
        return;
    const QPoint scrolled(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const QRect caret = editorLayout()->caretRect(position).toAlignedRect();
    viewport()->update(caret.translated(-scrolled).adjusted(-2, 0, 2, 0));
}

// The position under `point` of the viewport, from the pieces where it is
// in them: QTextEdit::cursorForPosition() places a QTextCursor there, which
// asks Qt's layout of the whole paragraph for the caret's column.
int RichEditWidget::positionAt(QPointF point) const
{
    const QPointF scrolled(horizontalScrollBar()->value(), verticalScrollBar()->value());
    return std::max(editorLayout()->hitTest(point + scrolled, Qt::FuzzyHit), 0);
}

// The left button selects in a paragraph laid out in pieces, or from the
// caret the editor holds, itself: a press places the caret (with Shift,
// extends the selection), a drag extends the selection and a press soon
// after a double click selects the paragraph. A press in the selection, which
// may start dragging it, and every other button are Qt's.
void RichEditWidget::mousePressEvent(QMouseEvent *event)
{
    end_jump_.reset();
    const int at = editorLayout() ? positionAt(event->position()) : -1;
    const QTextCursor caret = textCursor();
    const bool in_selection = caret.hasSelection() && at >= caret.selectionStart() && at < caret.selectionEnd();
    const bool own = at >= 0 && event->button() == Qt::LeftButton && !(event->modifiers() & ~Qt::ShiftModifier)
                     && (!held_.isNull() || inPieces(at)) && !in_selection;
    // Only the left button's press makes a third click: another button's
    // right after a double click (the context menu's, to copy the word) must
    // find the word still selected.
    const bool third = event->button() == Qt::LeftButton && double_clicked_.isValid()
                       && double_clicked_.elapsed() < QGuiApplication::styleHints()->mouseDoubleClickInterval();
    double_clicked_.invalidate();
    qt_pressed_ = !own && !(third && inPieces(at));
    if (qt_pressed_)
        return leaveToQt([&] { QTextEdit::mousePressEvent(event); });
    QTextCursor cursor = caret;
    if (third) {
        const QTextBlock paragraph = document()->findBlock(at);
        long_paragraph::place(cursor, paragraph.position());
        long_paragraph::place(cursor, paragraph.position() + paragraph.length() - 1, QTextCursor::KeepAnchor);
    } else {
        const bool extend = event->modifiers() & Qt::ShiftModifier;
        long_paragraph::place(cursor, at, extend ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
        selecting_ = true;
    }
    goal_x_ = -1;
    setTextCursor(cursor);
    event->accept();
}

void RichEditWidget::mouseMoveEvent(QMouseEvent *event)
{
    // A release that never came here (taken by a popup or a window that
    // opened meanwhile) ends the selecting too: a mere move must not extend
    // the selection.
    if (!(event->buttons() & Qt::LeftButton))
        selecting_ = false;
    if (!selecting_) {
        // Moves with no button pressed only change the mouse pointer's shape.
        if (event->buttons() == Qt::NoButton)
            return QTextEdit::mouseMoveEvent(event);
        return leaveToQt([&] { QTextEdit::mouseMoveEvent(event); });
    }
    QTextCursor cursor = textCursor();
    long_paragraph::place(cursor, positionAt(event->position()), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    event->accept();
}

// A selection made here goes to the X11 primary selection, as Qt's would.
// The release of a press that Qt's control took is its too: a click in the
// selection ends there, placing the caret, unless it started a drag.
void RichEditWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || std::exchange(qt_pressed_, false) || (!selecting_ && held_.isNull()))
        return leaveToQt([&] { QTextEdit::mouseReleaseEvent(event); });
    selecting_ = false;
    QClipboard &clipboard = *QGuiApplication::clipboard();
    if (textCursor().hasSelection() && clipboard.supportsSelection())
        clipboard.setMimeData(createMimeDataFromSelection(), QClipboard::Selection);
    event->accept();
}

// A double click in a paragraph laid out in pieces selects the word there
// without Qt's layout of the whole paragraph.
void RichEditWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    const int at = editorLayout() ? positionAt(event->position()) : -1;
    if (event->button() != Qt::LeftButton || at < 0 || !inPieces(at))
        return leaveToQt([&] { QTextEdit::mouseDoubleClickEvent(event); });
    const auto [from, to] = long_paragraph::wordAt(*document(), at);
    QTextCursor word = textCursor();
    long_paragraph::place(word, from);
    long_paragraph::place(word, to, QTextCursor::KeepAnchor);
    setTextCursor(word);
    selecting_ = false;
    double_clicked_.start();
    event->accept();
}

void RichEditWidget::showDocument(QTextDocument *document)
{
    // Qt deletes only the documents its control made itself, in
    // setDocument(); one handed to the editor as its child goes when another
    // takes its place, and any loading into it stops.
    QTextDocument *shown = this->document();
    const bool handed = shown != document && shown->parent() == this;
    held_ = QTextCursor();
    end_jump_.reset();
    selecting_ = false;
    installLayout(*document);
    setDocument(document);
    if (auto *loader = document->findChild<DocumentLoader *>(QString(), Qt::FindDirectChildrenOnly))
        connect(loader, &DocumentLoader::loaded, this, &RichEditWidget::settle);
    if (handed)
        shown->deleteLater();
    // A fresh cursor: the control's keeps the format of the old document's
    // start, which typing at the new one's start would take.
    setTextCursor(QTextCursor(document));
    setCursorWidth(style()->pixelMetric(QStyle::PM_TextCursorWidth));
}

// While the layout replaces estimated heights by real ones in the
// background, what the view shows stays in place: a change above the top of
// the view moves the view with it.
void RichEditWidget::installLayout(QTextDocument &document)
{
    auto *layout = new EditorLayout(&document);
    layout->setPaintDevice(viewport());
    document.setDocumentLayout(layout);
    connect(layout, &EditorLayout::shiftedAbove, this, [this](qreal y, qreal delta) {
        QScrollBar *bar = verticalScrollBar();
        if (y <= bar->value())
            bar->setValue(bar->value() + qRound(delta));
    });
    setCursorWidth(style()->pixelMetric(QStyle::PM_TextCursorWidth));
}

// Without the keyboard focus the selection is hidden: the text is drawn
// exactly as if nothing were selected, each character in its own colours.
// (QTextEdit would draw it in the palette's inactive selection colours,
// which override the text's own.) No caret shows without the focus either.
//
// The caret and the selection the editor holds it draws itself, as Qt's
// control would: the selection in the highlight colours while the editor
// seems focused, the caret while it has the focus, in the half of the
// editor's own blink that shows it (see followBlink()).
void RichEditWidget::paintEvent(QPaintEvent *event)
{
    if (held_.isNull() && (seemsFocused() || !textCursor().hasSelection()))
        return QTextEdit::paintEvent(event);
    QPainter painter(viewport());
    const QPoint scrolled(horizontalScrollBar()->value(), verticalScrollBar()->value());
    painter.translate(-scrolled);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    context.clip = QRectF(event->rect().translated(scrolled));
    painter.setClipRect(context.clip);
    if (!held_.isNull() && seemsFocused()) {
        for (const ExtraSelection &extra : extraSelections())
            context.selections.append({extra.cursor, extra.format});
        if (held_.hasSelection()) {
            QTextCharFormat highlight;
            highlight.setBackground(context.palette.brush(QPalette::Active, QPalette::Highlight));
            highlight.setForeground(context.palette.brush(QPalette::Active, QPalette::HighlightedText));
            context.selections.append({held_, highlight});
        }
        const bool shows_caret = textInteractionFlags() & (Qt::TextSelectableByKeyboard | Qt::TextEditable);
        if (hasFocus() && shows_caret && !caret_off_)
            context.cursorPosition = held_.position();
    }
    document()->documentLayout()->draw(&painter, context);
}

// Qt hands the keyboard to the menu bar and its menus while the user goes
// through them; for the user the focus stays in the editor meanwhile.
// The menu's Select All and edits act on all of the text.
void RichEditWidget::contextMenuEvent(QContextMenuEvent *event)
{
    DocumentLoader::finish(*document());
    leaveToQt([&] { QTextEdit::contextMenuEvent(event); });
}

void RichEditWidget::dropEvent(QDropEvent *event)
{
    leaveToQt([&] { QTextEdit::dropEvent(event); });
}

bool RichEditWidget::seemsFocused() const
{
    if (hasFocus())
        return true;
    if (!isActiveWindow())
        return false;
    const QWidget *focus = window()->focusWidget();
    return focus == this ? QApplication::activePopupWidget() != nullptr
                         : qobject_cast<const QMenuBar *>(focus) != nullptr;
}

int RichEditWidget::textLength() const { return TextIndex::textLength(*document()); }

qint64 RichEditWidget::room() const
{
    const QTextCursor cursor = textCursor();
    const QTextDocument &doc = *document();
    const qint64 selected =
        TextIndex::textPosition(doc, cursor.selectionEnd()) - TextIndex::textPosition(doc, cursor.selectionStart());
    return qint64(limit_) - (textLength() - selected);
}

void RichEditWidget::keyPressEvent(QKeyEvent *event)
{
    // Taking in the rest of a large file at once would hold the window for
    // seconds: the jump to the end waits for it instead, while the window
    // goes on answering. A key after it comes after the jump, so it takes
    // the rest in and makes the jump first; a click drops the jump.
    if (jumpsToEnd(*event) && DocumentLoader::isLoading(*document())) {
        if (!end_jump_)
            DocumentLoader::whenLoaded(*document(), this, [this] { jumpToEnd(); });
        end_jump_.reset(event->clone());
        event->accept();
        return;
    }
    if (!movesWithinText(*event) || (end_jump_ && !onlyModifier(*event)))
        DocumentLoader::finish(*document());
    // Tab and Shift+Tab only move the focus, which Qt has done before the
    // key gets here when the window has another tab stop; the editor being
    // the only one, they do nothing.
    const bool modified = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) && !modified) {
        event->accept();
        return;
    }
    const bool line_break = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const QString typed = event->text();
    const bool inserts = line_break || (!typed.isEmpty() && typed.front().isPrint());
    if (inserts && room() < (line_break ? 2 : insertedLength(typed))) {
        QApplication::beep();
        event->accept();
        return;
    }
    if (inserts && !modified && !isReadOnly() && caretInPieces()) {
        const bool paragraph_break = line_break && !(event->modifiers() & Qt::ShiftModifier);
        const QString text = line_break ? QString(QChar::LineSeparator) : typed;
        editInPieces([&](QTextCursor &cursor) { paragraph_break ? cursor.insertBlock() : cursor.insertText(text); });
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Backspace && !modified && !isReadOnly() && backspaceInPieces()) {
        editInPieces([](QTextCursor &cursor) { cursor.deletePreviousChar(); });
        event->accept();
        return;
    }
    if (editorLayout() && (!held_.isNull() || long_paragraph::concerns(textCursor(), *event))) {
        QTextCursor cursor = textCursor();
        const long_paragraph::Outcome outcome =
            long_paragraph::handle(cursor, *event, *editorLayout(), goal_x_, viewport()->height());
        if (outcome != long_paragraph::Outcome::Ignored) {
            // After a deletion the caret has moved with the text.
            if (outcome == long_paragraph::Outcome::Moved)
                setTextCursor(cursor);
            settle();
            revealCaret();
            event->accept();
            return;
        }
    }
    goal_x_ = -1;
    if (!held_.isNull() && commandOnHeld(*event)) {
        event->accept();
        return;
    }
    // A modifier pressed on its own changes nothing Qt's control keeps.
    if (onlyModifier(*event))
        return QTextEdit::keyPressEvent(event);
    leaveToQt([&] { QTextEdit::keyPressEvent(event); });
}

void RichEditWidget::jumpToEnd()
{
    if (const std::unique_ptr<QKeyEvent> jump = std::move(end_jump_))
        keyPressEvent(jump.get());
}

// The clipboard's and undo's keys on the caret the editor holds.
bool RichEditWidget::commandOnHeld(const QKeyEvent &event)
{
    const std::pair<QKeySequence::StandardKey, void (RichEditWidget::*)()> commands[] = {
        {QKeySequence::Undo, &RichEditWidget::undo},   {QKeySequence::Redo, &RichEditWidget::redo},
        {QKeySequence::Cut, &RichEditWidget::cut},     {QKeySequence::Copy, &RichEditWidget::copy},
        {QKeySequence::Paste, &RichEditWidget::paste}, {QKeySequence::SelectAll, &RichEditWidget::selectAll},
    };
    for (const auto &[key, command] : commands) {
        if (event.matches(key)) {
            (this->*command)();
            return true;
        }
    }
    return false;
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

void RichEditWidget::cut()
{
    if (isReadOnly() || !textCursor().hasSelection())
        return;
    copy();
    editInPieces([](QTextCursor &cursor) { cursor.removeSelectedText(); });
}

void RichEditWidget::copy()
{
    if (textCursor().hasSelection())
        QGuiApplication::clipboard()->setMimeData(createMimeDataFromSelection());
}

void RichEditWidget::paste()
{
    const QMimeData *source = QGuiApplication::clipboard()->mimeData();
    if (!isReadOnly() && source && canInsertFromMimeData(source))
        insertFromMimeData(source);
}

// As Qt's, leaves the view where it is. Outside long paragraphs Qt's
// control selects, which also hands the selection to the X11 primary one.
void RichEditWidget::selectAll()
{
    DocumentLoader::finish(*document());
    QTextCursor all(document());
    long_paragraph::place(all, document()->characterCount() - 1, QTextCursor::KeepAnchor);
    if (!held_.isNull() || wantsHolding(all))
        placeCaret(all, false);
    else
        QTextEdit::selectAll();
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

// The caret's rectangle at `position` as the text control gives it to an
// input method: in the document's coordinates less the scrolled distance.
QRectF RichEditWidget::caretOnScreen(int position) const
{
    const QPointF scrolled(horizontalScrollBar()->value(), verticalScrollBar()->value());
    return editorLayout()->caretRect(position).translated(-scrolled);
}

QVariant RichEditWidget::inputMethodQuery(Qt::InputMethodQuery query) const { return inputMethodQuery(query, {}); }

QVariant RichEditWidget::inputMethodQuery(Qt::InputMethodQuery query, QVariant argument) const
{
    if (!caretInPieces())
        return QTextEdit::inputMethodQuery(query, argument);
    const QTextCursor cursor = textCursor();
    switch (query) {
    case Qt::ImCursorRectangle: return caretOnScreen(cursor.position());
    case Qt::ImAnchorRectangle: return caretOnScreen(cursor.anchor());
    // Only a selection that fits the window around the caret: the query
    // comes at each move, and a long selection's text would be copied each
    // time.
    case Qt::ImCurrentSelection:
        return cursor.selectionEnd() - cursor.selectionStart() <= 2 * long_paragraph::kWindowReach
                   ? cursor.selectedText()
                   : QString();
    case Qt::ImSurroundingText:
    case Qt::ImCursorPosition:
    case Qt::ImAnchorPosition:
    case Qt::ImTextBeforeCursor:
    case Qt::ImTextAfterCursor: break;
    default: return QTextEdit::inputMethodQuery(query, argument);
    }
    const long_paragraph::TextWindow window = long_paragraph::windowAround(*document(), cursor.position());
    const int caret = cursor.position() - window.start;
    switch (query) {
    case Qt::ImCursorPosition: return caret;
    case Qt::ImAnchorPosition: return std::clamp<int>(cursor.anchor() - window.start, 0, int(window.text.size()));
    case Qt::ImTextBeforeCursor: return window.text.left(caret);
    case Qt::ImTextAfterCursor: return window.text.mid(caret);
    default: return window.text;
    }
}

// Text an input method commits with nothing composed goes in as typed text
// does; composing is Qt's control's.
void RichEditWidget::inputMethodEvent(QInputMethodEvent *event)
{
    DocumentLoader::finish(*document());
    const QString &commit = event->commitString();
    if (!commit.isEmpty() && room() < insertedLength(commit)) {
        QApplication::beep();
        event->accept();
        return;
    }
    const bool plain_commit = event->preeditString().isEmpty() && event->attributes().isEmpty()
                              && event->replacementLength() == 0 && !commit.isEmpty();
    if (plain_commit && caretInPieces() && !isReadOnly()) {
        editInPieces([&](QTextCursor &cursor) { cursor.insertText(commit); });
        event->accept();
        return;
    }
    leaveToQt([&] { QTextEdit::inputMethodEvent(event); });
}

QMimeData *RichEditWidget::createMimeDataFromSelection() const
{
    const QTextCursor cursor = textCursor();
    return rich_text_clipboard::fromRange(*document(), cursor.selectionStart(), cursor.selectionEnd());
}

// The editor lays out paragraphs of text only, so it takes RTF or plain
// text and nothing else: not HTML, whose tables, lists, images and frames it
// could neither show nor save.
bool RichEditWidget::canInsertFromMimeData(const QMimeData *source) const
{
    return source->hasFormat(rich_text_clipboard::kRtfType) || source->hasText();
}

// RTF goes first, with its formats, then plain text; pasting and dropping
// both come here. A paste that does not fit beeps and is cut short to what
// fits; nothing already in the editor is removed beyond the selection it
// replaces.
void RichEditWidget::insertFromMimeData(const QMimeData *source)
{
    DocumentLoader::finish(*document());
    if (std::unique_ptr<QTextDocument> pasted = rich_text_clipboard::readRtf(*source, *document()))
        return insertRtf(*pasted);
    if (source->hasText())
        insertPlainText(source->text());
}

void RichEditWidget::insertRtf(QTextDocument &pasted)
{
    const qint64 free = room();
    QTextCursor part(&pasted);
    part.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    if (TextIndex::textLength(pasted) > free) {
        QApplication::beep();
        int end = TextIndex::documentPosition(pasted, int(std::max<qint64>(free, 0)));
        // A surrogate pair is never split.
        if (end > 0 && pasted.characterAt(end - 1).isHighSurrogate())
            --end;
        part.setPosition(0);
        part.setPosition(end, QTextCursor::KeepAnchor);
    }
    if (part.hasSelection())
        editInPieces([&](QTextCursor &cursor) { cursor.insertFragment(part.selection()); });
}

void RichEditWidget::insertPlainText(const QString &text)
{
    QString fitting;
    insertedLength(text, std::max<qint64>(room(), 0), &fitting);
    if (fitting.size() < text.size())
        QApplication::beep();
    if (!fitting.isEmpty())
        editInPieces([&](QTextCursor &cursor) { cursor.insertText(fitting); });
}
