#include "editor/paragraph_lines.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

// The line width when nothing bounds it (no page width set).
constexpr qreal kUnbounded = 1e7;
// Far beyond any line's text, in pixels: Qt's text layout takes x in fixed
// point, which overflows further out.
constexpr qreal kFar = 1e6;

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

// A line's advance to the next line, as Qt's layout rounds it.
qreal lineAdvance(const QTextLine &line) { return std::ceil(line.ascent() + line.descent() + line.leading()); }

} // namespace

LineSettings LineSettings::of(const QTextDocument &document, const QTextBlock &block, Qt::LayoutDirection direction)
{
    const QTextBlockFormat format = block.blockFormat();
    LineSettings settings;
    settings.option = document.defaultTextOption();
    settings.option.setTextDirection(direction == Qt::LayoutDirectionAuto ? block.textDirection() : direction);
    settings.option.setTabs(format.tabPositions());
    if (format.hasProperty(QTextFormat::BlockAlignment))
        settings.option.setAlignment(format.alignment());
    if (format.nonBreakableLines())
        settings.option.setWrapMode(QTextOption::ManualWrap);
    const qreal margin = document.documentMargin();
    const qreal page = document.pageSize().width();
    settings.left = format.leftMargin() + format.indent() * document.indentWidth();
    settings.right = format.rightMargin();
    settings.width = page > 0 ? page - 2 * margin - settings.left - settings.right : kUnbounded;
    // A first line indented to the left of the paragraph starts no further
    // left than the page's margin, as word processors draw it: a heading
    // written with a negative first-line indent and no left indent is not
    // cut at the page's edge, and a hanging indent keeps its first line at
    // the margin.
    settings.text_indent = std::max(format.textIndent(), std::min<qreal>(0, -settings.left));
    return settings;
}

bool LineSettings::operator==(const LineSettings &other) const
{
    return option.wrapMode() == other.option.wrapMode() && option.alignment() == other.option.alignment()
           && option.textDirection() == other.option.textDirection() && option.tabs() == other.option.tabs()
           && option.flags() == other.option.flags() && left == other.left && width == other.width
           && text_indent == other.text_indent && right == other.right;
}

LaidOutLines layOutLines(QTextLayout &layout, const LineSettings &settings, bool first_line, qreal margin)
{
    QTextOption option = settings.option;
    layout.setTextOption(option);
    LaidOutLines result;
    qreal y = 0;
    qreal bottom = 0;
    layout.beginLayout();
    for (bool first = first_line;; first = false) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLeadingIncluded(true);
        const qreal indent = first ? settings.text_indent : 0;
        const qreal line_width = std::max<qreal>(settings.width - indent, 0);
        line.setLineWidth(line_width);
        if (line.naturalTextWidth() > line_width)
            widenLine(layout, line, option);
        line.setPosition(QPointF(settings.left + indent, y));
        bottom = y + line.height();
        y += lineAdvance(line);
        result.widest =
            std::max(result.widest, 2 * margin + settings.left + indent + line.naturalTextWidth() + settings.right);
    }
    layout.endLayout();
    result.height = std::max(y, bottom);
    return result;
}

int hitTestLines(const QTextLayout &layout, QPointF point, Qt::HitTestAccuracy accuracy)
{
    const QPointF at(std::clamp(point.x(), -kFar, kFar), point.y());
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        const QRectF rect = line.naturalTextRect();
        if (rect.bottom() <= at.y() && i + 1 < layout.lineCount())
            continue;
        if (accuracy == Qt::ExactHit)
            return rect.contains(at) ? line.xToCursor(at.x(), QTextLine::CursorOnCharacter) : -1;
        return line.xToCursor(at.x());
    }
    return 0;
}
