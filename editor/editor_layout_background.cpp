// The editor layout's background pass: what it lays out while the event
// loop is idle, near the view and at the document's end, a step at a time.
#include "editor/editor_layout.h"

#include "editor/layout_units.h"
#include "editor/paragraph_pieces.h"

#include <QElapsedTimer>
#include <QTextBlock>
#include <QTextDocument>

namespace {

// How long one step of the background pass may hold up the event loop.
constexpr qint64 kStepNanoseconds = 5'000'000;
// How far from what was drawn last the background pass lays out, in
// heights of the paint device: a page or two of scrolling either way.
constexpr qreal kScreensAround = 2;

} // namespace

// Lays out the paragraphs within kScreensAround screens of what was drawn
// last, for a few milliseconds at a time, until none there is an estimate.
// A run of them above the view stops where the view begins, so that the
// change of height it reports lies all above the view.
void EditorLayout::layOutInBackground()
{
    keepUpWithDocument();
    if (!viewed_.isValid() || heights_.size() == 0)
        return;
    if (end_estimated_)
        layOutEnd();
    const qreal margin = document()->documentMargin();
    const qreal around = kScreensAround * (paintDevice() ? paintDevice()->height() : 0);
    const int view = heights_.at(toUnits(viewed_.top() - margin));
    const int last = heights_.at(toUnits(viewed_.bottom() - margin + around));
    QTextBlock block;
    int number = firstAroundView(heights_.at(toUnits(viewed_.top() - margin - around)), last, block);
    if (number < 0)
        return;
    const int stop = number < view ? view : last + 1;
    QElapsedTimer clock;
    clock.start();
    std::int64_t change = 0;
    int end = number;
    for (; block.isValid() && number < stop && clock.nsecsElapsed() < kStepNanoseconds;
         block = block.next(), ++number) {
        if (exact_[std::size_t(number)] || ParagraphPieces::needed(block))
            continue;
        const std::int64_t before = heights_.height(number);
        ensureLaidOut(block, number);
        change += heights_.height(number) - before;
        end = number + 1;
    }
    reportSizeNow();
    if (change != 0 && end <= view) {
        // A view that follows keeps what it shows; so does the next step.
        viewed_.translate(0, toPixels(change));
        emit shiftedAbove(margin + toPixels(heights_.top(end) - change), toPixels(change));
    }
    background_.start();
}

// The last screen of the document is laid out before the paragraphs near
// the view: with the scroll bar dragged to its bottom, paragraphs laid out
// as they are drawn would make the document taller and leave its end below
// the view.
void EditorLayout::layOutEnd()
{
    end_estimated_ = false;
    const int last = heights_.size() - 1;
    layOutScreenAbove(document()->lastBlock(), last);
    ensureLaidOut(document()->lastBlock(), last);
}

// The first paragraph from `from` to `to` whose height is an estimate, with
// `block` set to it; -1 when there is none. A long paragraph is left out: it
// lays out the pieces that are drawn or asked about.
int EditorLayout::firstAroundView(int from, int to, QTextBlock &block) const
{
    block = document()->findBlockByNumber(from);
    for (int number = from; number <= to && block.isValid(); ++number, block = block.next()) {
        if (!exact_[std::size_t(number)] && !ParagraphPieces::needed(block))
            return number;
    }
    return -1;
}
