#include "editor/paragraph_pieces.h"

#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

int piece_length = 4096;
// How far back from a piece's longest end a space is looked for: words
// are rarely longer, and in text without spaces (digits, runs of letters)
// each piece reads that many characters in vain, each found in Qt's tree of
// fragments, which makes splitting a paragraph of millions of short format
// runs anew (as after joining two long ones) take a fifth of a second at 256.
constexpr int kSpaceSearch = 64;
// Pieces that keep their text layouts once drawn or asked about.
constexpr int kKeptLayouts = 32;

bool breaksAfter(QChar c) { return c == u' ' || c == u'\t' || c == QChar::LineSeparator; }

} // namespace

bool ParagraphPieces::needed(const QTextBlock &block) { return block.length() - 1 > piece_length; }

int ParagraphPieces::pieceLength() { return piece_length; }

void ParagraphPieces::setPieceLength(int length) { piece_length = std::max(length, 2); }

ParagraphPieces &ParagraphPieces::of(const QTextBlock &block)
{
    auto *pieces = dynamic_cast<ParagraphPieces *>(block.userData());
    const int length = block.length() - 1;
    if (!pieces || pieces->length_ != length) {
        pieces = new ParagraphPieces;
        pieces->length_ = length;
        pieces->split(block, 0, length, pieces->pieces_);
        pieces->estimated_ = int(pieces->pieces_.size());
        QTextBlock(block).setUserData(pieces);
    }
    return *pieces;
}

// Where a piece from `start` ends that should end by `cut`: after a space
// above `lowest` where there is one, never between the halves of a
// surrogate pair or before a mark.
int ParagraphPieces::cutBefore(const QTextBlock &block, int start, int cut, int lowest)
{
    const QTextDocument &document = *block.document();
    const int base = block.position();
    const auto at = [&](int position) { return document.characterAt(base + position); };
    int space = cut;
    while (space > lowest && !breaksAfter(at(space - 1)))
        --space;
    if (space > lowest)
        cut = space;
    while (cut - 1 > start && (at(cut - 1).isHighSurrogate() || at(cut).isMark()))
        --cut;
    return cut;
}

// Appends pieces for [start, end); an empty range makes one empty piece.
void ParagraphPieces::split(const QTextBlock &block, int start, int end, std::vector<Piece> &into) const
{
    int position = start;
    do {
        int cut = end;
        if (end - position > piece_length) {
            cut = position + piece_length;
            cut = cutBefore(block, position, cut, std::max(position + piece_length / 2, cut - kSpaceSearch));
        }
        Piece piece;
        piece.start = position;
        estimate(piece, cut - position);
        into.push_back(std::move(piece));
        position = cut;
    } while (position < end);
}

bool ParagraphPieces::continuesLine() const
{
    const QTextOption::WrapMode wrap = settings_.option.wrapMode();
    return wrap == QTextOption::NoWrap || wrap == QTextOption::ManualWrap;
}

void ParagraphPieces::estimate(Piece &piece, int length) const
{
    const qreal text = length * estimates_.character;
    qreal lines = 1;
    if (!continuesLine() && settings_.width > 0)
        lines = std::max<qreal>(1, std::ceil(text / settings_.width));
    piece.height = lines * estimates_.line;
    const qreal last = continuesLine() ? text : text - (lines - 1) * settings_.width;
    piece.end = QPointF(settings_.left + std::max<qreal>(last, 0), (lines - 1) * estimates_.line);
    piece.right = settings_.left + (continuesLine() ? text : std::min(text, settings_.width));
    piece.widest = 2 * margin_ + piece.right + settings_.right;
    piece.exact = false;
}

void ParagraphPieces::setSettings(const LineSettings &settings, Estimates estimates, const QPaintDevice *device,
                                  qreal margin, const FormatSource &formats)
{
    formats_ = &formats;
    if (settings == settings_ && estimates.line == estimates_.line && estimates.character == estimates_.character
        && device == device_ && margin == margin_)
        return;
    settings_ = settings;
    estimates_ = estimates;
    device_ = device;
    margin_ = margin;
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
        pieces_[i].layout.reset();
        estimate(pieces_[i], pieceEnd(i) - pieces_[i].start);
    }
    laid_out_ = 0;
    estimated_ = int(pieces_.size());
    placed_ = false;
}

bool ParagraphPieces::follow(const QTextBlock &block, int from, int removed, int added, bool at_once)
{
    const int length = block.length() - 1;
    if (from < 0 || removed < 0 || added < 0 || from > length_ || from > length)
        return false;
    if (from + removed > length_ || length_ - removed + added != length) {
        renewFrom(block, from, at_once);
        return true;
    }
    const std::size_t first = pieceAt(from);
    const std::size_t last = pieceAt(std::max(from, from + removed - 1));
    const int start = pieces_[first].start;
    const int delta = added - removed;
    const int end = pieceEnd(last) + delta;
    for (std::size_t i = last + 1; i < pieces_.size(); ++i)
        pieces_[i].start += delta;
    for (std::size_t i = first; i <= last; ++i) {
        estimated_ -= pieces_[i].exact ? 0 : 1;
        laid_out_ -= pieces_[i].layout ? 1 : 0;
    }
    length_ = length;
    followStrong(block, from, removed, added);
    std::vector<Piece> replacement;
    // A piece grows to twice its length before it is split, so that typing
    // does not split it again at every keystroke.
    if (end - start <= 2 * piece_length && (end > start || pieces_.size() == last - first + 1)) {
        Piece piece;
        piece.start = start;
        estimate(piece, end - start);
        replacement.push_back(std::move(piece));
    } else if (end > start) {
        split(block, start, end, replacement);
    }
    for (Piece &piece : replacement)
        piece.edited = at_once;
    estimated_ += int(replacement.size());
    pieces_.erase(pieces_.begin() + std::ptrdiff_t(first), pieces_.begin() + std::ptrdiff_t(last) + 1);
    pieces_.insert(pieces_.begin() + std::ptrdiff_t(first), std::make_move_iterator(replacement.begin()),
                   std::make_move_iterator(replacement.end()));
    placed_ = false;
    return true;
}

// A paragraph below joined this one costs a split of its text only, not of
// all of the joined paragraph's.
void ParagraphPieces::renewFrom(const QTextBlock &block, int from, bool at_once)
{
    const int length = block.length() - 1;
    const std::size_t first = pieceAt(from);
    const int start = pieces_[first].start;
    for (std::size_t i = first; i < pieces_.size(); ++i) {
        estimated_ -= pieces_[i].exact ? 0 : 1;
        laid_out_ -= pieces_[i].layout ? 1 : 0;
    }
    pieces_.erase(pieces_.begin() + std::ptrdiff_t(first), pieces_.end());
    length_ = length;
    // A first strong character at or after `from`, or none before the
    // edit, is to be looked for again.
    if (strong_ >= from || strong_ == -1)
        strong_ = -2;
    if (start < length || pieces_.empty()) {
        std::vector<Piece> renewed;
        split(block, start, length, renewed);
        renewed.front().edited = at_once;
        estimated_ += int(renewed.size());
        pieces_.insert(pieces_.end(), std::make_move_iterator(renewed.begin()), std::make_move_iterator(renewed.end()));
    }
    placed_ = false;
}

std::unique_ptr<ParagraphPieces> ParagraphPieces::splitAt(int at)
{
    auto tail = std::make_unique<ParagraphPieces>();
    tail->settings_ = settings_;
    tail->estimates_ = estimates_;
    tail->device_ = device_;
    tail->margin_ = margin_;
    tail->formats_ = formats_;
    tail->clock_ = clock_;
    tail->length_ = length_ - at;
    const std::size_t cut = pieceAt(at);
    const int cut_end = pieceEnd(cut);
    tail->pieces_.resize(1);
    tail->pieces_.front().edited = true;
    estimate(tail->pieces_.front(), cut_end - at);
    for (std::size_t i = cut + 1; i < pieces_.size(); ++i) {
        tail->pieces_.push_back(std::move(pieces_[i]));
        tail->pieces_.back().start -= at;
    }
    const bool keeps_cut = pieces_[cut].start < at || cut == 0;
    pieces_.resize(keeps_cut ? cut + 1 : cut);
    if (keeps_cut) {
        Piece &last = pieces_.back();
        last.layout.reset();
        last.edited = true;
        estimate(last, at - last.start);
    }
    length_ = at;
    // The first strong character stays with the part that holds it; the
    // other part has none when the paragraph had none or it lay after the
    // break, and is read again otherwise.
    tail->strong_ = strong_ >= at ? strong_ - at : strong_ == -1 ? -1 : -2;
    if (strong_ >= at)
        strong_ = -1;
    for (ParagraphPieces *part : {this, tail.get()}) {
        part->estimated_ = int(
            std::count_if(part->pieces_.begin(), part->pieces_.end(), [](const Piece &piece) { return !piece.exact; }));
        part->laid_out_ = int(std::count_if(part->pieces_.begin(), part->pieces_.end(),
                                            [](const Piece &piece) { return bool(piece.layout); }));
        part->placed_ = false;
    }
    return tail;
}

namespace {

std::optional<Qt::LayoutDirection> strongDirection(QChar c)
{
    switch (c.direction()) {
    case QChar::DirL: return Qt::LeftToRight;
    case QChar::DirR:
    case QChar::DirAL: return Qt::RightToLeft;
    default: return std::nullopt;
    }
}

} // namespace

// The first strong character in [from, to), or -1.
int ParagraphPieces::firstStrong(const QTextBlock &block, int from, int to) const
{
    const QTextDocument &document = *block.document();
    for (int i = from; i < to; ++i)
        if (strongDirection(document.characterAt(block.position() + i)))
            return i;
    return -1;
}

Qt::LayoutDirection ParagraphPieces::direction(const QTextBlock &block)
{
    const Qt::LayoutDirection set = block.blockFormat().layoutDirection();
    if (set != Qt::LayoutDirectionAuto)
        return set;
    const Qt::LayoutDirection option = block.document()->defaultTextOption().textDirection();
    if (option != Qt::LayoutDirectionAuto)
        return option;
    if (strong_ == -2)
        strong_ = firstStrong(block, 0, length_);
    if (strong_ < 0)
        return Qt::LeftToRight;
    return *strongDirection(block.document()->characterAt(block.position() + strong_));
}

// After an edit of the text as in follow(): the first strong character is
// in what was added, after what was removed, or where it was.
void ParagraphPieces::followStrong(const QTextBlock &block, int from, int removed, int added)
{
    if (strong_ == -2)
        return;
    if (strong_ >= 0 && strong_ < from)
        return;
    const int in_added = firstStrong(block, from, from + added);
    if (in_added >= 0)
        strong_ = in_added;
    else if (strong_ >= from + removed)
        strong_ += added - removed;
    else if (strong_ >= 0)
        strong_ = firstStrong(block, from + added, length_);
}

int ParagraphPieces::pieceEnd(std::size_t index) const
{
    return index + 1 < pieces_.size() ? pieces_[index + 1].start : length_;
}

// The piece that holds `position`; the end of the paragraph is in the last.
std::size_t ParagraphPieces::pieceAt(int position) const
{
    const auto after = std::upper_bound(pieces_.begin(), pieces_.end(), position,
                                        [](int at, const Piece &piece) { return at < piece.start; });
    return after == pieces_.begin() ? 0 : std::size_t(after - pieces_.begin() - 1);
}

// The format runs of the document's [from, to), from `from` on: a run goes
// on while the characters' format index stays the same.
QList<QTextLayout::FormatRange> ParagraphPieces::formatsOf(int from, int to) const
{
    QList<QTextLayout::FormatRange> formats;
    int run = from;
    int index = formats_->formatIndexAt(from);
    for (int position = from + 1; position <= to; ++position) {
        const int next = position < to ? formats_->formatIndexAt(position) : -1;
        if (next != index) {
            formats.append({run - from, position - run, formats_->formatAt(run)});
            run = position;
            index = next;
        }
    }
    return formats;
}

int ParagraphPieces::maxRuns() { return std::max(piece_length / 16, 4); }

// An edited piece of more format runs than maxRuns() ends before the run
// past them (see cutBefore()), and what follows is a piece of its own, to be
// laid out as edited: Qt shapes each run on its own, so that laying out a
// piece of many short runs again at each keystroke in it takes several
// times as long as one of plain text. Only edited pieces are cut, one at a
// time as they are edited: each cut moves the pieces after it. Returns the
// formats of what stays.
QList<QTextLayout::FormatRange> ParagraphPieces::cutDense(const QTextBlock &block, std::size_t index,
                                                          QList<QTextLayout::FormatRange> formats)
{
    const int most = maxRuns();
    if (formats.size() <= most)
        return formats;
    const int start = pieces_[index].start;
    const int limit = start + formats[most].start;
    const int cut = cutBefore(block, start, limit, std::max(start + (limit - start) / 2, limit - kSpaceSearch));
    if (cut <= start)
        return formats;
    Piece tail;
    tail.start = cut;
    tail.edited = true;
    estimate(tail, pieceEnd(index) - cut);
    ++estimated_;
    placed_ = false;
    pieces_.insert(pieces_.begin() + std::ptrdiff_t(index) + 1, std::move(tail));
    while (!formats.isEmpty() && start + formats.back().start >= cut)
        formats.removeLast();
    QTextLayout::FormatRange &last = formats.back();
    last.length = std::min(last.length, cut - start - last.start);
    return formats;
}

QTextLayout &ParagraphPieces::layOut(const QTextBlock &block, std::size_t index, bool edited)
{
    pieces_[index].used = ++clock_;
    if (pieces_[index].layout && pieces_[index].exact)
        return *pieces_[index].layout;
    const int base = block.position();
    const int start = pieces_[index].start;
    QList<QTextLayout::FormatRange> formats = formatsOf(base + start, base + pieceEnd(index));
    if (edited)
        formats = cutDense(block, index, std::move(formats));
    Piece &piece = pieces_[index];
    const int end = pieceEnd(index);
    // Character by character: a text cursor placed in the paragraph would
    // have Qt itemize all of its text, and a fragment's text may be all of it.
    const QTextDocument &document = *block.document();
    QString text(end - start, Qt::Uninitialized);
    for (int i = start; i < end; ++i)
        text[i - start] = document.characterAt(base + i);
    if (!piece.layout)
        ++laid_out_;
    piece.layout = std::make_unique<QTextLayout>(text, document.defaultFont(), device_);
    piece.layout->setFormats(formats);
    const LaidOutLines lines = layOutLines(*piece.layout, settingsFor(text), index == 0, margin_);
    const QTextLine last = piece.layout->lineAt(piece.layout->lineCount() - 1);
    piece.height = lines.height;
    piece.widest = lines.widest;
    piece.right = lines.widest - 2 * margin_ - settings_.right;
    piece.end = QPointF(last.x() + last.naturalTextWidth(), last.y());
    if (!piece.exact)
        --estimated_;
    piece.exact = true;
    placed_ = false;
    return *piece.layout;
}

// A piece with no space breaks anywhere, as Qt breaks a word longer than a
// line: said at once, Qt does not look for a word's end at every line, which
// takes time in proportion to the word's length at each.
LineSettings ParagraphPieces::settingsFor(const QString &text) const
{
    LineSettings settings = settings_;
    const auto space = [](QChar c) { return c.isSpace(); };
    if (settings.option.wrapMode() == QTextOption::WrapAtWordBoundaryOrAnywhere
        && std::none_of(text.begin(), text.end(), space))
        settings.option.setWrapMode(QTextOption::WrapAnywhere);
    return settings;
}

// Each piece below the one before it, or without word wrap on in the line
// where it ended.
void ParagraphPieces::place()
{
    if (placed_)
        return;
    QPointF at;
    widest_ = 0;
    height_ = 0;
    for (Piece &piece : pieces_) {
        piece.origin = at;
        widest_ = std::max(widest_, at.x() + piece.widest);
        height_ = std::max(height_, at.y() + piece.height);
        if (continuesLine())
            at += QPointF(piece.end.x() - settings_.left, piece.end.y());
        else
            at = QPointF(0, at.y() + piece.height);
    }
    placed_ = true;
}

qreal ParagraphPieces::height()
{
    place();
    return height_;
}

qreal ParagraphPieces::widest()
{
    place();
    return widest_;
}

QRectF ParagraphPieces::rectOf(const Piece &piece) const { return {piece.origin, QSizeF(piece.right, piece.height)}; }

bool ParagraphPieces::layOutEdited(const QTextBlock &block)
{
    bool any = false;
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
        if (pieces_[i].edited) {
            pieces_[i].edited = false;
            layOut(block, i, true);
            any = true;
        }
    }
    if (any)
        dropUnused();
    return any;
}

void ParagraphPieces::layOutBand(const QTextBlock &block, const QRectF &band)
{
    for (;;) {
        place();
        std::size_t i = 0;
        while (i < pieces_.size() && (pieces_[i].layout || !rectOf(pieces_[i]).intersects(band)))
            ++i;
        if (i == pieces_.size())
            break;
        layOut(block, i);
    }
    dropUnused();
}

void ParagraphPieces::dropUnused()
{
    while (laid_out_ > kKeptLayouts) {
        Piece *oldest = nullptr;
        for (Piece &piece : pieces_)
            if (piece.layout && (!oldest || piece.used < oldest->used))
                oldest = &piece;
        oldest->layout.reset();
        --laid_out_;
    }
}

void ParagraphPieces::draw(QPainter &painter, QPointF origin, const QRectF &clip,
                           const QList<QTextLayout::FormatRange> &selections, int caret, int caret_width)
{
    place();
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
        const Piece &piece = pieces_[i];
        if (!piece.layout || !rectOf(piece).intersects(clip))
            continue;
        const int start = piece.start;
        const int end = pieceEnd(i);
        QList<QTextLayout::FormatRange> own;
        for (const QTextLayout::FormatRange &selection : selections) {
            const int from = std::max(selection.start, start);
            const int to = std::min(selection.start + selection.length, end + (i + 1 == pieces_.size() ? 1 : 0));
            if (to > from)
                own.append({from - start, to - from, selection.format});
        }
        const QPointF at = origin + piece.origin;
        piece.layout->draw(&painter, at, own, clip.translated(origin));
        if (caret >= start && (caret < end || (caret == end && i + 1 == pieces_.size())))
            piece.layout->drawCursor(&painter, at, caret - start, caret_width);
    }
}

// The piece at `point`: the last one that starts before it in reading order.
std::size_t ParagraphPieces::pieceAtPoint(QPointF point) const
{
    std::size_t found = 0;
    for (std::size_t i = 1; i < pieces_.size(); ++i) {
        const Piece &piece = pieces_[i];
        const bool below_first_line = piece.origin.y() + estimates_.line <= point.y();
        if (piece.origin.y() > point.y() || (!below_first_line && piece.origin.x() + settings_.left > point.x()))
            break;
        found = i;
    }
    return found;
}

int ParagraphPieces::hitTest(const QTextBlock &block, QPointF point, Qt::HitTestAccuracy accuracy)
{
    layOutBand(block, QRectF(point - QPointF(1, 1), QSizeF(2, 2)));
    place();
    const std::size_t index = pieceAtPoint(point);
    const QTextLayout &layout = layOut(block, index);
    place();
    const Piece &piece = pieces_[index];
    const int at = hitTestLines(layout, point - piece.origin, accuracy);
    return at < 0 ? -1 : piece.start + at;
}

QRectF ParagraphPieces::caretRect(const QTextBlock &block, int position, int caret_width)
{
    const std::size_t index = pieceAt(position);
    const QTextLayout &layout = layOut(block, index);
    dropUnused();
    place();
    const Piece &piece = pieces_[index];
    const QTextLine line = layout.lineForTextPosition(position - piece.start);
    if (!line.isValid())
        return {piece.origin, QSizeF(caret_width, estimates_.line)};
    const qreal x = line.cursorToX(position - piece.start);
    return {piece.origin + QPointF(x, line.y()), QSizeF(caret_width, line.height())};
}
