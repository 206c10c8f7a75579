// A paragraph too long to be laid out at once, laid out in pieces of at
// most pieceLength() characters, each in a text layout of its own that is
// made when the piece is shown or measured and dropped when others are used.
//
// Qt lays a paragraph out in one text layout whose buffers grow with the
// whole paragraph (they overrun past about 130 million characters), and its
// line breaking grows faster than linearly with the paragraph's format runs
// and with a word that fills many lines. In pieces, an edit lays out again
// only the piece it touched, and drawing only the pieces in view.
//
// A piece ends after a space where one lies in its second half, else at its
// length. With word wrap a piece starts a new line, so a line may break a
// little before the right edge at a piece's end; without it a piece goes on
// in the line where the one before it ended.
//
// The pieces live in the block's user data, which the document deletes with
// the block. Positions here are within the paragraph; coordinates are from
// the top left of the paragraph's text (below its space above).
#pragma once

#include "editor/paragraph_lines.h"

#include <QList>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextObject>

#include <memory>
#include <vector>

class QPainter;

class ParagraphPieces : public QTextBlockUserData {
public:
    // Where the pieces find their text's formats: the document layout looks
    // a position's format up in O(log n) (QAbstractTextDocumentLayout's
    // formatIndex() and format()), where a block's fragment iterator can
    // only walk from the paragraph's start, in time proportional to the
    // format runs before the piece. Positions are the document's.
    class FormatSource {
    public:
        virtual int formatIndexAt(int position) const = 0;
        virtual QTextCharFormat formatAt(int position) const = 0;

    protected:
        ~FormatSource() = default;
    };

    // Estimates for pieces not laid out yet, in pixels.
    struct Estimates {
        qreal line = 0; // one line's height
        qreal character = 0;
    };

    // Whether `block` is laid out in pieces.
    static bool needed(const QTextBlock &block);
    // The pieces of `block`, made anew when it has none yet or they are not
    // of its current length.
    static ParagraphPieces &of(const QTextBlock &block);
    // The largest piece; tests lower it to reach the piecewise path with a
    // short text. A change applies to paragraphs laid out after it.
    static int pieceLength();
    static void setPieceLength(int length);

    // Follows an edit of `removed` characters replaced by `added` at
    // `from` in the paragraph: the pieces it touched are laid out anew (at
    // the next layOutEdited, or with `at_once` false left as estimates for
    // the background, as for text a file's loading appends), the others
    // keep their layouts. An edit that took the paragraph's end (as when the
    // paragraph below joins it) leaves what lies before `from` as it was
    // and the rest new: the pieces before it stay, the rest are made anew,
    // the first of them laid out as edited, the others estimates. False
    // when `from` lies outside the paragraph as the pieces know it; the
    // caller then takes of() afresh.
    bool follow(const QTextBlock &block, int from, int removed, int added, bool at_once);
    // Follows a paragraph break put in at `at`: these keep the pieces before
    // it, and the pieces from it on go to the set returned, for the
    // paragraph below. The piece that held `at` is laid out anew in both.
    std::unique_ptr<ParagraphPieces> splitAt(int at);
    // The length of the paragraph as the pieces know it.
    int length() const { return length_; }

    // The paragraph's text direction as QTextBlock::textDirection() gives
    // it, which reads the text up to its first strong character, all of it
    // in a text of digits; here that place is kept, so that an edit reads
    // only what it added or what follows what it removed there.
    Qt::LayoutDirection direction(const QTextBlock &block);

    // Takes the settings and estimates the paragraph is laid out with, and
    // where its formats are found; a change of settings makes every piece
    // an estimate again.
    void setSettings(const LineSettings &settings, Estimates estimates, const QPaintDevice *device, qreal margin,
                     const FormatSource &formats);

    qreal height();
    // The widest line with its indents, from the page's left edge.
    qreal widest();
    bool isComplete() const { return estimated_ == 0; }

    // Lays out the pieces that an edit changed; true if there were any.
    bool layOutEdited(const QTextBlock &block);
    // Lays out the pieces that meet `band`.
    void layOutBand(const QTextBlock &block, const QRectF &band);

    // Draws the laid-out pieces that meet `clip` (layOutBand them first) at
    // `origin`, with the selections and the caret (-1 for none) in positions
    // within the paragraph; `clip` is in the paragraph's coordinates.
    void draw(QPainter &painter, QPointF origin, const QRectF &clip, const QList<QTextLayout::FormatRange> &selections,
              int caret, int caret_width);
    // The position at `point`, or -1 for a miss with Qt::ExactHit.
    int hitTest(const QTextBlock &block, QPointF point, Qt::HitTestAccuracy accuracy);
    // The caret's rectangle at `position`, its piece laid out when needed.
    QRectF caretRect(const QTextBlock &block, int position, int caret_width);

private:
    struct Piece {
        int start = 0;
        bool exact = false;  // laid out, not estimated
        bool edited = false; // changed by an edit, to be laid out at once
        QPointF origin;      // of its first line
        qreal height = 0;    // from its first line's top to its last line's advance
        QPointF end;         // where its last line ends, from its origin
        qreal right = 0;     // the right edge of its widest line, from its origin
        qreal widest = 0;    // that line with the margins and indents
        std::unique_ptr<QTextLayout> layout;
        unsigned long long used = 0;
    };

    static int cutBefore(const QTextBlock &block, int start, int cut, int lowest);
    void split(const QTextBlock &block, int start, int end, std::vector<Piece> &into) const;
    void renewFrom(const QTextBlock &block, int from, bool at_once);
    static int maxRuns();
    QList<QTextLayout::FormatRange> cutDense(const QTextBlock &block, std::size_t index,
                                             QList<QTextLayout::FormatRange> formats);
    void followStrong(const QTextBlock &block, int from, int removed, int added);
    int firstStrong(const QTextBlock &block, int from, int to) const;
    int pieceEnd(std::size_t index) const;
    std::size_t pieceAt(int position) const;
    std::size_t pieceAtPoint(QPointF point) const;
    QRectF rectOf(const Piece &piece) const;
    QList<QTextLayout::FormatRange> formatsOf(int from, int to) const;
    // `edited`: laid out after an edit, when a dense piece is cut.
    QTextLayout &layOut(const QTextBlock &block, std::size_t index, bool edited = false);
    void estimate(Piece &piece, int length) const;
    LineSettings settingsFor(const QString &text) const;
    void place();
    void dropUnused();
    bool continuesLine() const;

    std::vector<Piece> pieces_;
    int length_ = 0;  // the paragraph's text, without its separator
    int strong_ = -2; // where its first strong character is; -1 none, -2 not known
    const FormatSource *formats_ = nullptr;
    LineSettings settings_;
    Estimates estimates_;
    const QPaintDevice *device_ = nullptr;
    qreal margin_ = 0;
    qreal widest_ = 0;
    qreal height_ = 0;
    bool placed_ = false;
    int estimated_ = 0;
    int laid_out_ = 0; // pieces holding a text layout
    unsigned long long clock_ = 0;
};
