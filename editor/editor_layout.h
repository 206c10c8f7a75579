// The editor's document layout: paragraphs one below the other, each laid
// out only when it is shown, asked about (the caret, a click, a line up or
// down) or lies near the view.
//
// Qt's own document layout places every paragraph at an absolute height and
// moves all paragraphs after an edit, and it lays out everything before a
// paragraph to find where that paragraph is: typing took time in proportion
// to the text after the caret, and a jump to the end of a document that was
// just opened laid the whole document out at once. Here a paragraph not yet
// laid out counts with an estimated height (its characters at the default
// font's average advance, in lines of the page width), and the heights sit
// in a HeightIndex, so that an edit, a jump and a lookup of the paragraph at
// a height all cost O(log n). The document's height (and the scroll bar) is
// partly estimated for as long as the document is open.
//
// A pass in the background lays out the paragraphs within a few screens of
// what was drawn last, so that scrolling on meets paragraphs whose heights
// are known; it reports every change of height above the view through
// shiftedAbove(), so that a view can keep what it shows in place, and it
// stops when they are all laid out.
//
// Paragraphs are drawn, hit and measured in text layouts of the layout's
// own, which only the most recently used keep (RecentParagraphs); the
// others keep their height, and are laid out again when they are used
// again. The text layout that Qt keeps in each block (QTextBlock::layout(),
// which lives as long as the block) gets lines only for Qt's cursor, which
// reads them after blockBoundingRect(), for caretRect(), and for the input
// method's text, which Qt puts there; the least recently used of them lose
// their lines.
//
// What it draws: the text with its character formats, paragraph alignment,
// left and right indents, first-line indent, space before and after (the
// larger of two neighbours' spaces between them), paragraph backgrounds, the
// selections and the caret. A paragraph longer than
// ParagraphPieces::pieceLength() is laid out in pieces (see
// paragraph_pieces.h): Qt's own text layout of such a paragraph, and so
// QTextEdit::cursorRect() and QTextCursor's moves by line or character that
// rely on it, are never used there; caretRect() answers in its place. Tables,
// lists, floating frames and page breaks are not laid out; the editor never
// makes them.
#pragma once

#include "editor/height_index.h"
#include "editor/paragraph_pieces.h"
#include "editor/recent_paragraphs.h"

#include <QAbstractTextDocumentLayout>
#include <QTextLayout>
#include <QTimer>

#include <memory>

class QTextBlock;

class EditorLayout : public QAbstractTextDocumentLayout, private ParagraphPieces::FormatSource {
    Q_OBJECT
    // Read and written by the text control of QTextEdit, in pixels.
    Q_PROPERTY(int cursorWidth READ cursorWidth WRITE setCursorWidth)
public:
    // Lays out `document`, which must outlive it; install it with
    // QTextDocument::setDocumentLayout, which gives the document ownership.
    explicit EditorLayout(QTextDocument *document);

    void draw(QPainter *painter, const PaintContext &context) override;
    int hitTest(const QPointF &point, Qt::HitTestAccuracy accuracy) const override;
    int pageCount() const override { return 1; }
    QSizeF documentSize() const override;
    QRectF frameBoundingRect(QTextFrame *frame) const override;
    QRectF blockBoundingRect(const QTextBlock &block) const override;

    int cursorWidth() const { return cursor_width_; }
    void setCursorWidth(int width) { cursor_width_ = width; }
    // The caret's rectangle at `position`, in the document's coordinates.
    QRectF caretRect(int position) const;
    // The caret's rectangle at `position` for a view to be scrolled down to
    // it: what such a view shows above the caret (a screen of the paint
    // device) is laid out first, so that nothing drawn there later moves
    // the caret out of the view, and the document's size is reported at
    // once, so that the scroll bar reaches the caret.
    QRectF caretRectBelowScreen(int position);
    // Tells the document's current size at once, not when control is back
    // in the event loop.
    void reportSizeNow();
    // Whether the background pass has paragraphs near the view left to lay
    // out.
    bool hasBackgroundWork() const { return background_.isActive(); }

signals:
    // The background pass changed the heights of paragraphs that all ended
    // above `y` (in the coordinates before the change), which lies above
    // the view, by `delta` pixels in all; documentSizeChanged has been
    // emitted already.
    void shiftedAbove(qreal y, qreal delta);

protected:
    void documentChanged(int from, int removed, int added) override;

private:
    int formatIndexAt(int position) const override;
    QTextCharFormat formatAt(int position) const override;
    void keepUpWithDocument() const;
    // An edit as documentChanged reports it.
    struct Change {
        int from = 0;
        int removed = 0;
        int added = 0;
    };
    void replaceParagraphs(const QTextBlock &first, int old_count, int new_count, Change change);
    void followInPieces(QTextBlock block, Change change) const;
    ParagraphPieces &piecesOf(const QTextBlock &block) const;
    bool syncPieces(const QTextBlock &block, int number, ParagraphPieces &pieces) const;
    void syncAndRepaint(const QTextBlock &block, int number, ParagraphPieces &pieces) const;
    QRectF textRect(const QTextBlock &block, int number) const;
    void relayoutAll();
    void layOutInBackground();
    void layOutEnd();
    int firstAroundView(int from, int to, QTextBlock &block) const;
    // Lays `block` (number `number`) out when its height is an estimate and
    // places it at its current height; returns its height in 1/64 pixel.
    std::int64_t ensureLaidOut(const QTextBlock &block, int number) const;
    QTextLayout &laidOut(const QTextBlock &block, int number) const;
    QTextLayout &blockLines(const QTextBlock &block, int number) const;
    QTextLayout &exactAndPlaced(const QTextBlock &block, int number, QTextLayout &layout) const;
    std::int64_t layOut(const QTextBlock &block, QTextLayout &layout) const;
    qreal wrapWidth() const;
    std::int64_t estimate(const QTextBlock &block, qreal wrap_width) const;
    void layOutScreenAbove(QTextBlock block, int number) const;
    void place(QTextLayout &layout, const QTextBlock &block, int number) const;
    void followPreedit(const QTextBlock &first, int old_count, int new_count);
    void drawBlock(QPainter *painter, const PaintContext &context, const QTextBlock &block, int number) const;
    void drawPieces(QPainter *painter, const PaintContext &context, const QRectF &clip, const QTextBlock &block,
                    int number) const;
    static QList<QTextLayout::FormatRange> selectionsIn(const PaintContext &context, const QTextBlock &block);
    // Reports a change of size made while drawing or answering a query,
    // once control is back in the event loop.
    void reportSizeLater() const;
    qreal pageWidth() const;

    // Laying out happens inside the const queries that ask for it.
    mutable HeightIndex heights_; // per paragraph, 1/64 pixel
    // Per paragraph: laid out, not estimated. Bytes, not std::vector<bool>,
    // whose insertions and removals shift every bit after them one by one:
    // that took most of a keystroke's time in a document of a million lines.
    mutable std::vector<std::uint8_t> exact_;
    // The layouts of the paragraphs used most recently.
    mutable RecentParagraphs<std::unique_ptr<QTextLayout>> layouts_;
    // The paragraphs whose block layout has lines for Qt's cursor.
    mutable RecentParagraphs<bool> block_lines_;
    int preedit_ = -1;                // the paragraph holding the input method's text, if any
    bool end_estimated_ = true;       // the last screen waits for the background pass
    mutable QRectF viewed_;           // the last rectangle drawn; none before the first
    mutable qreal widest_ = 0;        // the widest line laid out, in pixels
    mutable qreal line_estimate_ = 0; // pixels, one line of the default font
    mutable qreal char_estimate_ = 0; // pixels, its average character
    mutable QSizeF reported_;         // the size last given by documentSizeChanged
    mutable QTimer size_report_;
    QTimer background_;
    qreal width_ = -1; // the page width the heights were made for
    int cursor_width_ = 1;
};
