#include "editor/editor_layout.h"

#include "editor/document_loader.h"
#include "editor/layout_units.h"
#include "editor/paragraph_lines.h"
#include "editor/paragraph_pieces.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// A change of more paragraphs than this gets estimates, laid out later,
// rather than holding up the edit.
constexpr int kLaidOutAtOnce = 64;
// The paragraphs that keep a layout: more than any screen shows, with the
// screens around it.
constexpr int kKeptLaidOut = 2048;
// The paragraphs whose block layout keeps lines: the caret's and those it
// passed through lately.
constexpr int kKeptBlockLines = 256;

// The space above a paragraph: the larger of its own space before and the
// space after the paragraph above it. As in Qt's own layout, the first
// paragraph's space before and the last one's space after are left out:
// the document margin stands in for them.
qreal spaceAbove(const QTextBlock &block)
{
    const QTextBlock previous = block.previous();
    if (!previous.isValid())
        return 0;
    return std::max(block.blockFormat().topMargin(), previous.blockFormat().bottomMargin());
}

} // namespace

EditorLayout::EditorLayout(QTextDocument *document)
    : QAbstractTextDocumentLayout(document), layouts_(kKeptLaidOut), block_lines_(kKeptBlockLines)
{
    size_report_.setSingleShot(true);
    size_report_.setInterval(0);
    connect(&size_report_, &QTimer::timeout, this, &EditorLayout::reportSizeNow);
    background_.setSingleShot(true);
    background_.setInterval(0);
    connect(&background_, &QTimer::timeout, this, &EditorLayout::layOutInBackground);
    relayoutAll();
}

qreal EditorLayout::pageWidth() const { return document()->pageSize().width(); }

QSizeF EditorLayout::documentSize() const
{
    const qreal margin = document()->documentMargin();
    return {std::max(pageWidth(), widest_), toPixels(heights_.total()) + 2 * margin};
}

QRectF EditorLayout::frameBoundingRect(QTextFrame *frame) const
{
    return frame == document()->rootFrame() ? QRectF(QPointF(), documentSize()) : QRectF();
}

QRectF EditorLayout::blockBoundingRect(const QTextBlock &block) const
{
    if (!block.isValid() || block.document() != document())
        return {};
    keepUpWithDocument();
    const int number = block.blockNumber();
    layOutScreenAbove(block, number);
    ensureLaidOut(block, number);
    if (ParagraphPieces::needed(block))
        return textRect(block, number);
    const QTextLayout &layout = blockLines(block, number);
    QRectF rect = layout.boundingRect();
    rect.moveTopLeft(layout.position());
    return rect;
}

// The rectangle of a laid-out paragraph's text.
QRectF EditorLayout::textRect(const QTextBlock &block, int number) const
{
    if (ParagraphPieces::needed(block)) {
        const qreal margin = document()->documentMargin();
        const QPointF top_left(margin, margin + toPixels(heights_.top(number)) + spaceAbove(block));
        ParagraphPieces &pieces = piecesOf(block);
        return {top_left, QSizeF(std::max(pageWidth(), pieces.widest()) - 2 * margin, pieces.height())};
    }
    const QTextLayout &layout = laidOut(block, number);
    return layout.boundingRect().translated(layout.position());
}

QRectF EditorLayout::caretRect(int position) const
{
    keepUpWithDocument();
    const QTextBlock block = document()->findBlock(position);
    if (!block.isValid())
        return {};
    const int number = block.blockNumber();
    ensureLaidOut(block, number);
    const int in_block = position - block.position();
    if (ParagraphPieces::needed(block)) {
        ParagraphPieces &pieces = piecesOf(block);
        const QRectF rect = pieces.caretRect(block, in_block, cursor_width_);
        syncAndRepaint(block, number, pieces);
        return rect.translated(textRect(block, number).topLeft());
    }
    // The caret's paragraph is the one Qt's cursor reads lines of.
    const QTextLayout &layout = blockLines(block, number);
    const QTextLine line = layout.lineForTextPosition(in_block);
    if (!line.isValid())
        return {layout.position(), QSizeF(cursor_width_, line_estimate_)};
    return {layout.position() + QPointF(line.cursorToX(in_block), line.y()), QSizeF(cursor_width_, line.height())};
}

QRectF EditorLayout::caretRectBelowScreen(int position)
{
    QRectF caret = caretRect(position);
    const QTextBlock block = document()->findBlock(position);
    if (!block.isValid())
        return caret;
    const int number = block.blockNumber();
    const qreal screen = paintDevice() ? paintDevice()->height() : 0;
    if (ParagraphPieces::needed(block)) {
        // Pieces laid out above the caret move it: again until it stays.
        for (QRectF before; before != caret;) {
            before = caret;
            ParagraphPieces &pieces = piecesOf(block);
            const qreal top = caret.top() - textRect(block, number).top();
            pieces.layOutBand(block, QRectF(0, top - screen, pieces.widest() + 1, screen + caret.height()));
            syncAndRepaint(block, number, pieces);
            caret = caretRect(position);
        }
    }
    if (caret.top() - textRect(block, number).top() < screen) {
        layOutScreenAbove(block, number);
        caret = caretRect(position);
    }
    reportSizeNow();
    return caret;
}

// As Qt's own layout answers: a point in the space above a paragraph's
// text hits its start, one below the last paragraph's text its end, and
// one beside a line the nearest place in that line.
int EditorLayout::hitTest(const QPointF &point, Qt::HitTestAccuracy accuracy) const
{
    keepUpWithDocument();
    const qreal margin = document()->documentMargin();
    const int number = heights_.at(toUnits(point.y() - margin));
    if (number < 0)
        return -1;
    const QTextBlock block = document()->findBlockByNumber(number);
    ensureLaidOut(block, number);
    const QRectF text = textRect(block, number);
    if (point.y() < text.top()) {
        // The bottom edge of the paragraph above still belongs to it.
        const QTextBlock previous = block.previous();
        if (previous.isValid() && point.y() <= blockBoundingRect(previous).bottom())
            return accuracy == Qt::ExactHit ? -1 : block.position() - 1;
        return accuracy == Qt::ExactHit ? -1 : block.position();
    }
    if (point.y() > text.bottom())
        return accuracy == Qt::ExactHit ? -1 : block.position() + block.length() - 1;
    if (ParagraphPieces::needed(block)) {
        ParagraphPieces &pieces = piecesOf(block);
        const int at = pieces.hitTest(block, point - text.topLeft(), accuracy);
        syncAndRepaint(block, number, pieces);
        return at < 0 ? -1 : block.position() + at;
    }
    const QTextLayout &layout = laidOut(block, number);
    const int at = hitTestLines(layout, point - layout.position(), accuracy);
    return at < 0 ? -1 : block.position() + at;
}

void EditorLayout::draw(QPainter *painter, const PaintContext &context)
{
    keepUpWithDocument();
    const qreal margin = document()->documentMargin();
    const QRectF clip = context.clip.isValid() ? context.clip : frameBoundingRect(document()->rootFrame());
    int number = heights_.at(toUnits(clip.top() - margin));
    if (number < 0)
        return;
    std::int64_t top = heights_.top(number);
    const std::int64_t bottom = toUnits(clip.bottom() - margin);
    bool moved = false;
    for (QTextBlock block = document()->findBlockByNumber(number); block.isValid() && top <= bottom;
         block = block.next(), ++number) {
        const std::int64_t estimate = heights_.height(number);
        ensureLaidOut(block, number);
        if (ParagraphPieces::needed(block)) {
            drawPieces(painter, context, clip, block, number);
        } else {
            moved = moved || heights_.height(number) != estimate;
            drawBlock(painter, context, block, number);
        }
        top = heights_.top(number + 1);
    }
    // What lies below the clip moved with the paragraphs laid out in it.
    if (moved)
        emit update(QRectF(0, clip.bottom(), INT_MAX, INT_MAX));
    if (clip != viewed_) {
        viewed_ = clip;
        background_.start();
    }
}

// The selections in `block`, in positions within it.
QList<QTextLayout::FormatRange> EditorLayout::selectionsIn(const PaintContext &context, const QTextBlock &block)
{
    const int start = block.position();
    const int length = block.length();
    QList<QTextLayout::FormatRange> selections;
    for (const Selection &selection : context.selections) {
        const int from = selection.cursor.selectionStart() - start;
        const int to = selection.cursor.selectionEnd() - start;
        if (from < length && to > 0 && to > from)
            selections.append({from, to - from, selection.format});
    }
    return selections;
}

// A long paragraph: the pieces in `clip` are laid out and drawn.
void EditorLayout::drawPieces(QPainter *painter, const PaintContext &context, const QRectF &clip,
                              const QTextBlock &block, int number) const
{
    ParagraphPieces &pieces = piecesOf(block);
    const QPointF origin = textRect(block, number).topLeft();
    pieces.layOutBand(block, clip.translated(-origin));
    syncAndRepaint(block, number, pieces);
    const QRectF text = textRect(block, number);
    const QBrush background = block.blockFormat().background();
    if (background.style() != Qt::NoBrush) {
        const qreal margin = document()->documentMargin();
        painter->fillRect(QRectF(margin, text.top(), documentSize().width() - 2 * margin, text.height()), background);
    }
    const int start = block.position();
    const int caret = context.cursorPosition >= start && context.cursorPosition < start + block.length()
                          ? context.cursorPosition - start
                          : -1;
    const QPen pen = painter->pen();
    painter->setPen(context.palette.color(QPalette::Text));
    pieces.draw(*painter, origin, clip.translated(-origin), selectionsIn(context, block), caret, cursor_width_);
    painter->setPen(pen);
}

// The selections, the pen and the caret as Qt's own layout sets them.
void EditorLayout::drawBlock(QPainter *painter, const PaintContext &context, const QTextBlock &block, int number) const
{
    QTextLayout *layout = &laidOut(block, number);
    const int start = block.position();
    const int length = block.length();
    const QBrush background = block.blockFormat().background();
    if (background.style() != Qt::NoBrush) {
        QRectF rect = layout->boundingRect().translated(layout->position());
        rect.setLeft(document()->documentMargin());
        rect.setRight(documentSize().width() - document()->documentMargin());
        painter->fillRect(rect, background);
    }
    const QPen pen = painter->pen();
    painter->setPen(context.palette.color(QPalette::Text));
    layout->draw(painter, QPointF(), selectionsIn(context, block), context.clip);
    int caret = context.cursorPosition;
    if (caret < -1 && !layout->preeditAreaText().isEmpty())
        caret = layout->preeditAreaPosition() - (caret + 2);
    else if (caret >= start && caret < start + length)
        caret -= start;
    else
        caret = -1;
    if (caret >= 0)
        layout->drawCursor(painter, QPointF(), caret, cursor_width_);
    painter->setPen(pen);
}

void EditorLayout::documentChanged(int from, int removed, int added)
{
    const QTextDocument &document = *this->document();
    const int count = document.blockCount();
    const QTextBlock first = document.findBlock(from);
    QTextBlock last = document.findBlock(from + added);
    if (!last.isValid())
        last = document.lastBlock();
    // The paragraph after the change too: its space above may have changed.
    if (last.next().isValid())
        last = last.next();
    const int first_number = first.blockNumber();
    const int new_count = last.blockNumber() - first_number + 1;
    const int old_count = new_count - (count - heights_.size());
    const bool full = pageWidth() != width_ || (removed == 0 && added >= document.characterCount());
    if (full || !first.isValid() || old_count < 1 || first_number + old_count > heights_.size()) {
        relayoutAll();
        reported_ = documentSize();
        emit documentSizeChanged(reported_);
        emit update(QRectF(0, 0, INT_MAX, INT_MAX));
        return;
    }

    const std::int64_t old_top = heights_.top(first_number);
    const std::int64_t old_bottom = heights_.top(first_number + old_count);
    replaceParagraphs(first, old_count, new_count, {from, removed, added});

    const qreal margin = document.documentMargin();
    const std::int64_t new_bottom = heights_.top(first_number + new_count);
    const qreal rect_top = margin + toPixels(old_top);
    const qreal rect_bottom = new_bottom == old_bottom ? margin + toPixels(new_bottom) : qreal(INT_MAX);
    const QSizeF size = documentSize();
    if (size != reported_) {
        reported_ = size;
        emit documentSizeChanged(size);
    }
    emit update(QRectF(0, rect_top, INT_MAX, rect_bottom - rect_top));
}

// Puts the `new_count` paragraphs from `first` on in the place of the
// `old_count` paragraphs that were there: laid out at once when they are
// few, estimated and left to the background pass otherwise.
void EditorLayout::replaceParagraphs(const QTextBlock &first, int old_count, int new_count, Change change)
{
    const int first_number = first.blockNumber();
    // One move of the flags after the change, not one out and one back in.
    if (new_count > old_count)
        exact_.insert(exact_.begin() + first_number + old_count, std::size_t(new_count - old_count), false);
    else
        exact_.erase(exact_.begin() + first_number + new_count, exact_.begin() + first_number + old_count);
    std::fill_n(exact_.begin() + first_number, new_count, false);
    if (old_count != new_count)
        heights_.splice(first_number, old_count, new_count, 0);
    layouts_.splice(first_number, old_count, new_count);
    block_lines_.splice(first_number, old_count, new_count);
    followPreedit(first, old_count, new_count);
    const qreal wrap_width = wrapWidth();
    // What a file's loading appends is estimated, as a document just shown
    // is: laying out each part as it came would lay out the whole file.
    const bool at_once = new_count <= kLaidOutAtOnce && !DocumentLoader::isLoading(*document());
    int number = first_number;
    for (QTextBlock block = first; number < first_number + new_count; block = block.next(), ++number) {
        block.clearLayout();
        followInPieces(block, change);
        if (at_once)
            ensureLaidOut(block, number);
        else
            heights_.set(number, estimate(block, wrap_width));
    }
    background_.start();
}

// Within an edit block (QTextEdit's setPlainText selects the new text in
// the same block, for instance), the document may be asked about before it
// reports its change: paragraphs added or removed meanwhile make every
// height an estimate again.
void EditorLayout::keepUpWithDocument() const
{
    if (heights_.size() != document()->blockCount())
        const_cast<EditorLayout *>(this)->relayoutAll();
}

// Every paragraph gets an estimate; the ones shown are laid out as they are
// drawn, the ones near them by the background pass.
void EditorLayout::relayoutAll()
{
    width_ = pageWidth();
    widest_ = 0;
    const QFontMetricsF metrics(document()->defaultFont(), paintDevice());
    line_estimate_ = std::ceil(metrics.ascent() + metrics.descent() + metrics.leading());
    char_estimate_ = metrics.averageCharWidth();
    std::vector<std::int64_t> heights;
    heights.reserve(std::size_t(document()->blockCount()));
    const qreal wrap_width = wrapWidth();
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        block.clearLayout();
        heights.push_back(estimate(block, wrap_width));
    }
    heights_.assign(std::move(heights));
    exact_.assign(std::size_t(heights_.size()), false);
    layouts_.clear();
    block_lines_.clear();
    preedit_ = -1;
    end_estimated_ = true;
    background_.start();
}

// The width that lines wrap at, in pixels; 0 when they do not wrap.
qreal EditorLayout::wrapWidth() const
{
    const qreal width = pageWidth() - 2 * document()->documentMargin();
    const QTextOption::WrapMode wrap = document()->defaultTextOption().wrapMode();
    return width > 0 && wrap != QTextOption::NoWrap && wrap != QTextOption::ManualWrap ? width : 0;
}

// `wrap_width` is wrapWidth(), which the caller finds once for many
// paragraphs.
std::int64_t EditorLayout::estimate(const QTextBlock &block, qreal wrap_width) const
{
    const qreal lines =
        wrap_width > 0 ? std::max<qreal>(1, std::ceil(block.length() * char_estimate_ / wrap_width)) : 1;
    return toUnits(lines * line_estimate_);
}

// A long paragraph keeps the layouts of the pieces that an edit inside it
// left as they were, and all of them after an edit before it; a paragraph
// break put into it hands the pieces after the break to the paragraph
// below. After any other change its pieces are made anew. A paragraph that
// is no longer long drops them.
void EditorLayout::followInPieces(QTextBlock block, Change change) const
{
    auto *pieces = dynamic_cast<ParagraphPieces *>(block.userData());
    if (!pieces)
        return;
    const int start = block.position();
    const int length = block.length() - 1;
    QTextBlock below = block.next();
    const bool broken = change.removed == 0 && change.added == 1 && change.from == start + length && below.isValid()
                        && !below.userData() && pieces->length() == length + below.length() - 1;
    if (broken) {
        std::unique_ptr<ParagraphPieces> tail = pieces->splitAt(length);
        if (ParagraphPieces::needed(below))
            below.setUserData(tail.release());
    }
    const bool before = change.from < start && change.from + change.added <= start;
    const bool inside = change.from >= start && change.from + change.added < start + block.length();
    const bool kept = broken || (before && pieces->length() == length)
                      || (inside
                          && pieces->follow(block, change.from - start, change.removed, change.added,
                                            !DocumentLoader::isLoading(*document())));
    if (!ParagraphPieces::needed(block) || !kept)
        block.setUserData(nullptr);
}

ParagraphPieces &EditorLayout::piecesOf(const QTextBlock &block) const
{
    ParagraphPieces &pieces = ParagraphPieces::of(block);
    pieces.setSettings(LineSettings::of(*document(), block, pieces.direction(block)), {line_estimate_, char_estimate_},
                       paintDevice(), document()->documentMargin(), *this);
    return pieces;
}

// Qt declares these lookups non-const; they only read the document.
int EditorLayout::formatIndexAt(int position) const { return const_cast<EditorLayout *>(this)->formatIndex(position); }

QTextCharFormat EditorLayout::formatAt(int position) const
{
    return const_cast<EditorLayout *>(this)->format(position);
}

// Takes a long paragraph's height and whether it is all laid out from its
// pieces; true if its height changed.
bool EditorLayout::syncPieces(const QTextBlock &block, int number, ParagraphPieces &pieces) const
{
    const std::int64_t height = toUnits(spaceAbove(block) + pieces.height());
    const bool changed = height != heights_.height(number);
    if (changed) {
        heights_.set(number, height);
        reportSizeLater();
    }
    exact_[std::size_t(number)] = pieces.isComplete();
    widest_ = std::max(widest_, pieces.widest());
    return changed;
}

// A piece laid out while drawing or answering a query may move what follows
// it, drawn where it was: all from the paragraph on is drawn again.
void EditorLayout::syncAndRepaint(const QTextBlock &block, int number, ParagraphPieces &pieces) const
{
    if (syncPieces(block, number, pieces)) {
        const qreal top = document()->documentMargin() + toPixels(heights_.top(number));
        emit const_cast<EditorLayout *>(this)->update(QRectF(0, top, INT_MAX, INT_MAX));
    }
}

std::int64_t EditorLayout::ensureLaidOut(const QTextBlock &block, int number) const
{
    if (ParagraphPieces::needed(block)) {
        ParagraphPieces &pieces = piecesOf(block);
        pieces.layOutEdited(block);
        syncPieces(block, number, pieces);
        return heights_.height(number);
    }
    laidOut(block, number);
    return heights_.height(number);
}

// The paragraph's layout, laid out and placed; one that was dropped is laid
// out again. The paragraph's height is exact from then on.
QTextLayout &EditorLayout::laidOut(const QTextBlock &block, int number) const
{
    // A paragraph that the caret passed through has its lines in its block
    // layout already: laying it out again in a layout of our own would
    // double the work of a move by lines or pages.
    if (number == preedit_ || block_lines_.contains(number))
        return blockLines(block, number);
    std::vector<int> dropped;
    std::unique_ptr<QTextLayout> &layout = layouts_.use(number, dropped);
    if (!layout)
        layout = std::make_unique<QTextLayout>(block);
    return exactAndPlaced(block, number, *layout);
}

// The block's own layout, which Qt's cursor reads, with its lines; those of
// the blocks used least recently are dropped.
QTextLayout &EditorLayout::blockLines(const QTextBlock &block, int number) const
{
    std::vector<int> dropped;
    block_lines_.use(number, dropped);
    for (const int other : dropped)
        if (other != preedit_)
            document()->findBlockByNumber(other).clearLayout();
    return exactAndPlaced(block, number, *block.layout());
}

// `layout`, which holds the paragraph's text, laid out unless its lines are
// exact already, and placed; the paragraph's height is exact from then on.
QTextLayout &EditorLayout::exactAndPlaced(const QTextBlock &block, int number, QTextLayout &layout) const
{
    if (layout.lineCount() == 0 || !exact_[std::size_t(number)]) {
        const std::int64_t height = layOut(block, layout);
        if (height != heights_.height(number)) {
            heights_.set(number, height);
            reportSizeLater();
        }
        exact_[std::size_t(number)] = true;
    }
    place(layout, block, number);
    return layout;
}

// Qt puts the input method's text in the block layout of the caret's
// paragraph and reports a change of that paragraph; from then on that
// paragraph is laid out and drawn in its block layout, until the text is
// gone.
void EditorLayout::followPreedit(const QTextBlock &first, int old_count, int new_count)
{
    const int first_number = first.blockNumber();
    if (preedit_ >= first_number + old_count)
        preedit_ += new_count - old_count;
    else if (preedit_ >= first_number)
        preedit_ = -1;
    if (new_count > kLaidOutAtOnce)
        return; // no input method's text comes with so many paragraphs
    QTextBlock block = first;
    for (int number = first_number; number < first_number + new_count; ++number, block = block.next())
        if (!block.layout()->preeditAreaText().isEmpty())
            preedit_ = number;
}

// The paragraphs shown above a paragraph that the view scrolls to are laid
// out with it: laying them out as they are drawn would move the paragraph
// after the view has been placed.
void EditorLayout::layOutScreenAbove(QTextBlock block, int number) const
{
    const std::int64_t screen = toUnits(paintDevice() ? paintDevice()->height() : 0);
    std::int64_t covered = 0;
    while (covered < screen && (block = block.previous()).isValid())
        covered += ensureLaidOut(block, --number);
}

void EditorLayout::place(QTextLayout &layout, const QTextBlock &block, int number) const
{
    const qreal margin = document()->documentMargin();
    layout.setPosition(QPointF(margin, margin + toPixels(heights_.top(number)) + spaceAbove(block)));
}

// Lines one below the other within the page width less the margins and
// indents, as Qt's own layout places them; returns the paragraph's height
// with its spaces, in 1/64 pixel.
std::int64_t EditorLayout::layOut(const QTextBlock &block, QTextLayout &layout) const
{
    const LaidOutLines lines =
        layOutLines(layout, LineSettings::of(*document(), block), true, document()->documentMargin());
    widest_ = std::max(widest_, lines.widest);
    return toUnits(spaceAbove(block) + lines.height);
}

void EditorLayout::reportSizeNow()
{
    size_report_.stop();
    const QSizeF size = documentSize();
    if (size != reported_) {
        reported_ = size;
        emit documentSizeChanged(size);
    }
}

void EditorLayout::reportSizeLater() const
{
    if (!size_report_.isActive())
        size_report_.start();
}
