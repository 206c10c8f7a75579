#include "editor/editor_layout.h"

#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Heights are kept in 1/64 pixel, so that sums of them stay exact.
constexpr qreal kUnitsPerPixel = 64;
// A change of more paragraphs than this gets estimates, laid out later,
// rather than holding up the edit.
constexpr int kLaidOutAtOnce = 64;
// How long one step of the background pass may hold up the event loop.
constexpr qint64 kStepNanoseconds = 5'000'000;
// The line width when nothing bounds it (no page width set).
constexpr qreal kUnbounded = 1e7;

std::int64_t toUnits(qreal pixels) { return std::llround(pixels * kUnitsPerPixel); }
qreal toPixels(std::int64_t units) { return qreal(units) / kUnitsPerPixel; }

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

// A line that does not fit even when broken at words: Qt's own layout
// breaks it anywhere, or lets it run as wide as its text, and breaks the
// following lines at words only. The same is done here, so that lines break
// where they did.
void widenLine(QTextLayout &layout, QTextLine &line, QTextOption &option)
{
    const bool words_or_anywhere = option.wrapMode() == QTextOption::WrapAtWordBoundaryOrAnywhere;
    const qreal width = line.width();
    if (words_or_anywhere) {
        option.setWrapMode(QTextOption::WrapAnywhere);
        layout.setTextOption(option);
    }
    line.setLineWidth(std::max(line.naturalTextWidth(), width));
    if (words_or_anywhere) {
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
    }
}

qreal lineAdvance(const QTextLine &line) { return std::ceil(line.ascent() + line.descent() + line.leading()); }

} // namespace

EditorLayout::EditorLayout(QTextDocument *document) : QAbstractTextDocumentLayout(document)
{
    size_report_.setSingleShot(true);
    size_report_.setInterval(0);
    connect(&size_report_, &QTimer::timeout, this, [this] {
        const QSizeF size = documentSize();
        if (size != reported_) {
            reported_ = size;
            emit documentSizeChanged(size);
        }
    });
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
    const QTextLayout *layout = block.layout();
    QRectF rect = layout->boundingRect();
    rect.moveTopLeft(layout->position());
    return rect;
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
    const QTextLayout *layout = block.layout();
    const QRectF text = layout->boundingRect().translated(layout->position());
    if (point.y() < text.top()) {
        // The bottom edge of the paragraph above still belongs to it.
        const QTextBlock previous = block.previous();
        if (previous.isValid() && point.y() <= blockBoundingRect(previous).bottom())
            return accuracy == Qt::ExactHit ? -1 : block.position() - 1;
        return accuracy == Qt::ExactHit ? -1 : block.position();
    }
    if (point.y() > text.bottom())
        return accuracy == Qt::ExactHit ? -1 : block.position() + block.length() - 1;
    const QPointF at = point - layout->position();
    for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        const QRectF rect = line.naturalTextRect();
        if (rect.bottom() <= at.y() && i + 1 < layout->lineCount())
            continue;
        if (accuracy == Qt::ExactHit)
            return rect.contains(at) ? block.position() + line.xToCursor(at.x(), QTextLine::CursorOnCharacter) : -1;
        return block.position() + line.xToCursor(at.x());
    }
    return block.position();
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
    for (QTextBlock block = document()->findBlockByNumber(number); block.isValid() && top <= bottom;
         block = block.next(), ++number) {
        top += ensureLaidOut(block, number);
        drawBlock(painter, context, block);
    }
}

// The selections, the pen and the caret as Qt's own layout sets them.
void EditorLayout::drawBlock(QPainter *painter, const PaintContext &context, const QTextBlock &block) const
{
    QTextLayout *layout = block.layout();
    const int start = block.position();
    const int length = block.length();
    const QBrush background = block.blockFormat().background();
    if (background.style() != Qt::NoBrush) {
        QRectF rect = layout->boundingRect().translated(layout->position());
        rect.setLeft(document()->documentMargin());
        rect.setRight(documentSize().width() - document()->documentMargin());
        painter->fillRect(rect, background);
    }
    QList<QTextLayout::FormatRange> selections;
    for (const Selection &selection : context.selections) {
        const int from = selection.cursor.selectionStart() - start;
        const int to = selection.cursor.selectionEnd() - start;
        if (from < length && to > 0 && to > from)
            selections.append({from, to - from, selection.format});
    }
    const QPen pen = painter->pen();
    painter->setPen(context.palette.color(QPalette::Text));
    layout->draw(painter, QPointF(), selections, context.clip);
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
    replaceParagraphs(first, old_count, new_count);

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
void EditorLayout::replaceParagraphs(const QTextBlock &first, int old_count, int new_count)
{
    const int first_number = first.blockNumber();
    const auto begin = exact_.begin() + first_number;
    estimated_ -= int(std::count(begin, begin + old_count, false));
    exact_.erase(begin, begin + old_count);
    exact_.insert(exact_.begin() + first_number, std::size_t(new_count), false);
    estimated_ += new_count;
    if (old_count != new_count)
        heights_.splice(first_number, old_count, new_count, 0);
    int number = first_number;
    for (QTextBlock block = first; number < first_number + new_count; block = block.next(), ++number) {
        block.clearLayout();
        if (new_count <= kLaidOutAtOnce)
            ensureLaidOut(block, number);
        else
            heights_.set(number, estimate(block));
    }
    background_from_ = std::min(background_from_, first_number);
    if (estimated_ > 0)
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
// drawn, the others by the background pass.
void EditorLayout::relayoutAll()
{
    width_ = pageWidth();
    widest_ = 0;
    const QFontMetricsF metrics(document()->defaultFont(), paintDevice());
    line_estimate_ = std::ceil(metrics.ascent() + metrics.descent() + metrics.leading());
    char_estimate_ = metrics.averageCharWidth();
    std::vector<std::int64_t> heights;
    heights.reserve(std::size_t(document()->blockCount()));
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        block.clearLayout();
        heights.push_back(estimate(block));
    }
    heights_.assign(std::move(heights));
    exact_.assign(std::size_t(heights_.size()), false);
    estimated_ = heights_.size();
    background_from_ = 0;
    background_.start();
}

std::int64_t EditorLayout::estimate(const QTextBlock &block) const
{
    const qreal width = pageWidth() - 2 * document()->documentMargin();
    const QTextOption::WrapMode wrap = document()->defaultTextOption().wrapMode();
    qreal lines = 1;
    if (width > 0 && wrap != QTextOption::NoWrap && wrap != QTextOption::ManualWrap)
        lines = std::max<qreal>(1, std::ceil(block.length() * char_estimate_ / width));
    return toUnits(lines * line_estimate_);
}

std::int64_t EditorLayout::ensureLaidOut(const QTextBlock &block, int number) const
{
    if (!exact_[std::size_t(number)]) {
        const std::int64_t height = layOut(block);
        if (height != heights_.height(number)) {
            heights_.set(number, height);
            reportSizeLater();
        }
        exact_[std::size_t(number)] = true;
        --estimated_;
    }
    place(block, number);
    return heights_.height(number);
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

void EditorLayout::place(const QTextBlock &block, int number) const
{
    const qreal margin = document()->documentMargin();
    block.layout()->setPosition(QPointF(margin, margin + toPixels(heights_.top(number)) + spaceAbove(block)));
}

// Lines one below the other within the page width less the margins and
// indents, as Qt's own layout places them; returns the paragraph's height
// with its spaces, in 1/64 pixel.
std::int64_t EditorLayout::layOut(const QTextBlock &block) const
{
    const QTextBlockFormat format = block.blockFormat();
    QTextOption option = document()->defaultTextOption();
    option.setTextDirection(block.textDirection());
    option.setTabs(format.tabPositions());
    if (format.hasProperty(QTextFormat::BlockAlignment))
        option.setAlignment(format.alignment());
    if (format.nonBreakableLines())
        option.setWrapMode(QTextOption::ManualWrap);
    QTextLayout *layout = block.layout();
    layout->setTextOption(option);

    const qreal margin = document()->documentMargin();
    const qreal left = format.leftMargin() + format.indent() * document()->indentWidth();
    const qreal width = pageWidth() > 0 ? pageWidth() - 2 * margin - left - format.rightMargin() : kUnbounded;
    qreal y = 0;
    qreal bottom = 0;
    layout->beginLayout();
    for (bool first = true;; first = false) {
        QTextLine line = layout->createLine();
        if (!line.isValid())
            break;
        line.setLeadingIncluded(true);
        const qreal indent = first ? format.textIndent() : 0;
        const qreal line_width = std::max<qreal>(width - indent, 0);
        line.setLineWidth(line_width);
        if (line.naturalTextWidth() > line_width)
            widenLine(*layout, line, option);
        line.setPosition(QPointF(left + indent, y));
        bottom = y + line.height();
        y += lineAdvance(line);
        widest_ = std::max(widest_, 2 * margin + left + indent + line.naturalTextWidth() + format.rightMargin());
    }
    layout->endLayout();
    return toUnits(spaceAbove(block) + std::max(y, bottom));
}

void EditorLayout::reportSizeLater() const
{
    if (!size_report_.isActive())
        size_report_.start();
}

// Lays out paragraphs in order for a few milliseconds at a time, until no
// height is an estimate.
void EditorLayout::layOutInBackground()
{
    keepUpWithDocument();
    QElapsedTimer clock;
    clock.start();
    int number = background_from_;
    while (number < heights_.size() && exact_[std::size_t(number)])
        ++number;
    std::int64_t change = 0;
    int end = number;
    for (QTextBlock block = document()->findBlockByNumber(number);
         block.isValid() && number < heights_.size() && clock.nsecsElapsed() < kStepNanoseconds;
         block = block.next(), ++number) {
        if (exact_[std::size_t(number)])
            continue;
        const std::int64_t before = heights_.height(number);
        ensureLaidOut(block, number);
        change += heights_.height(number) - before;
        end = number + 1;
    }
    background_from_ = number;
    size_report_.stop();
    reported_ = documentSize();
    emit documentSizeChanged(reported_);
    if (change != 0) {
        const qreal old_bottom = document()->documentMargin() + toPixels(heights_.top(end) - change);
        emit shiftedAbove(old_bottom, toPixels(change));
    }
    if (estimated_ > 0)
        background_.start();
}
