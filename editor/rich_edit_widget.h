// The editor widget (TRichEdit shows it): a QTextEdit that keeps to a text limit,
// hides its selection while unfocused, leaves Tab to focus movement, copies
// RTF and plain text and pastes RTF or else plain text (see
// rich_text_clipboard.h), and shows every document through an EditorLayout,
// which keeps editing and jumping around large documents fast.
//
// While the caret or the selection's anchor is in a paragraph laid out in
// pieces, the editor keeps the caret itself and draws it and the selection
// from the pieces: Qt's text control, handed a cursor there, asks its
// layout of the whole paragraph for the caret's rectangle, which after each
// edit itemizes all of the paragraph's text again (seconds in 200 million
// characters). Qt's control then holds a null cursor, and gets the caret
// back only for what the editor leaves to it (keys other than moves, edits
// and the clipboard's commands, input method composition, other mouse
// buttons, the context menu, drops). The caret and clipboard functions below
// hide QTextEdit's of the same names, which know only the control's cursor:
// call them on a RichEditWidget. While assistive technology is active, Qt's
// control has the caret everywhere (see wantsHolding()).
#pragma once

#include "editor/load_edit_journal.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QPointer>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

class EditorLayout;
class QTextDocument;

class RichEditWidget : public QTextEdit, private QAccessible::ActivationObserver {
    Q_OBJECT
public:
    RichEditWidget();
    ~RichEditWidget() override;

    // Typing and pasting stop where the text would grow past `limit`
    // characters (with each paragraph break counted as two), with the system beep.
    void setTextLimit(int limit) { limit_ = limit; }
    int textLimit() const { return limit_; }
    // The text's length with each paragraph break counted as two characters.
    int textLength() const;
    // Shows `document` in place of the current one; the caller keeps
    // ownership, as with setDocument(). The document shown before is
    // deleted when it is the editor's child. A document still loading
    // (document_loader.h) takes the rest of its text before any key but a
    // move or a simple edit before its last paragraph (load_edit_journal.h),
    // any input method's text, paste, drop or context menu acts on it;
    // Ctrl+End waits for the rest instead.
    void showDocument(QTextDocument *document);

    QTextCursor textCursor() const;
    void setTextCursor(const QTextCursor &cursor);
    void ensureCursorVisible();
    void undo();
    void redo();
    void cut();
    void copy();
    void paste();
    // Selects all of the text without Qt's cursor moving through it, which
    // would read a long last paragraph's text to find its direction and lay
    // it out whole.
    void selectAll();

    // In a paragraph laid out in pieces the caret's rectangle comes from the
    // pieces and the text around the caret is a window of the paragraph:
    // Qt's text control would answer from its layout of the whole paragraph
    // and with all of its text, each query itemizing or copying it.
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    Q_INVOKABLE QVariant inputMethodQuery(Qt::InputMethodQuery query, QVariant argument) const;

protected:
    // Drawing, and the focus that shows and hides the caret and the selection.
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    // The user's input: keys, input methods, the mouse and the context menu.
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    // The clipboard and drops.
    void dropEvent(QDropEvent *event) override;
    QMimeData *createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    // Moves the pixels shown with the view, unless the text moved with it.
    void scrollContentsBy(int dx, int dy) override;

private slots:
    // Scroll to any caret, after Qt's control has scrolled to its own;
    // repaint the caret the editor keeps, nothing while Qt's control has it.
    void revealCaret();
    void repaintCaret();

private:
    // The document shown, its layout and Qt's text control.
    void installLayout(QTextDocument &document);
    void followTextControl();
    EditorLayout *editorLayout() const;
    bool inPieces(int position) const;

    // Who holds the caret: Qt's control or the editor.
    bool wantsHolding(const QTextCursor &cursor) const;
    // Whether the editor shows the caret from the pieces, whoever holds it.
    bool caretInPieces() const;
    // A screen reader started or stopped: who holds the caret follows.
    void accessibilityActiveChanged(bool active) override;
    void placeCaret(const QTextCursor &cursor, bool reveal);
    void keepCaret();
    void parkControl();
    void handOver();
    void settle();
    void leaveToQt(const std::function<void()> &work);
    void announce(int position, int anchor);

    // The held caret's blink and repainting, and how it is drawn.
    void repaintCaret(int position);
    void followBlink();
    void stopOwnBlink();
    // Whether the user sees the keyboard focus in the editor.
    bool seemsFocused() const;

    // Keys, the mouse and input methods on the held caret.
    bool commandOnHeld(const QKeyEvent &event);
    // Scrolls the view as far as a move by page takes the caret.
    void followPage(const QTextCursor &from, const QTextCursor &to);
    // Makes the jump to the end that waited for the rest of the document.
    void jumpToEnd();
    int positionAt(QPointF point) const;
    QRectF caretOnScreen(int position) const;

    // The edits the editor makes itself, the clipboard's among them.
    bool backspaceInPieces() const;
    // Whether the editor's own code moves or deletes for `key`
    // (long_paragraph_keys.h) rather than Qt's control.
    bool keyInPieces(const QKeyEvent &key) const;
    void editInPieces(const std::function<void(QTextCursor &)> &edit);
    void undoOrRedo(bool undo);
    // How many characters may still be inserted in place of the selection.
    qint64 room() const;
    void insertRtf(QTextDocument &pasted);
    void offerPrimarySelection();
    void insertPlainText(const QString &text);

    // Edits while a file is still loading, through the loading's journal.
    void followLoading(QTextDocument &document);
    std::optional<LoadEditJournal::Edit> simpleEdit(const QKeyEvent &event) const;
    bool editWhileLoading(const QKeyEvent &event);
    void loadingEnded();

    QTextCursor held_;                            // the caret while the editor keeps it; else null
    std::unique_ptr<QKeyEvent> end_jump_;         // Ctrl+End pressed while the end was still loading
    QPointer<QObject> control_;                   // Qt's text control
    bool selecting_ = false;                      // between a press of the left button in held text and its release
    bool qt_pressed_ = false;                     // the last press went to Qt's control
    QElapsedTimer double_clicked_;                // since the last double click in held text, for a third click
    int limit_ = std::numeric_limits<int>::max(); // no limit until setTextLimit
    qreal goal_x_ = -1;                           // the caret's column over moves by line in pieces
    QTimer blink_;                                // the editor's own blink of a caret in pieces
    int flash_time_ = -1;                         // the application's, while the editor blinks its caret; else -1
    bool caret_off_ = false;                      // in the half of that blink that shows no caret
    bool reader_on_ = QAccessible::isActive();    // whether assistive technology reads the program
    std::optional<std::pair<int, int>> replayed_caret_; // anchor and position while a loading's edits are made again
    bool keep_pixels_ = false;                          // while the scroll bar follows text that moved by as much
};
