// Breaking a paragraph's text into lines as Qt's own document layout breaks
// them: the same line widths, first-line indent and treatment of a word too
// long for the line, and finding the character at a point of those lines.
// Shared by the layout of whole paragraphs and that of
// long paragraphs in pieces.
#pragma once

#include <QPointF>
#include <QTextOption>

class QTextBlock;
class QTextDocument;
class QTextLayout;

// Where a paragraph's lines go, from its block format and the page.
struct LineSettings {
    QTextOption option;
    qreal left = 0;        // the left indent, from the document margin
    qreal width = 0;       // the width of a line less the indents
    qreal text_indent = 0; // the first line's extra indent
    qreal right = 0;       // the right indent

    // `direction` is the block's text direction, Qt's own unless given.
    static LineSettings of(const QTextDocument &document, const QTextBlock &block,
                           Qt::LayoutDirection direction = Qt::LayoutDirectionAuto);
    bool operator==(const LineSettings &other) const;
};

struct LaidOutLines {
    qreal height = 0; // from the first line's top to the last line's advance
    qreal widest = 0; // the widest line with its indents, from the page's left edge
};

// Lays `layout` out in lines, the first of them indented when `first_line`;
// `margin` is the document margin.
LaidOutLines layOutLines(QTextLayout &layout, const LineSettings &settings, bool first_line, qreal margin);

// The position in `layout`'s text at `point` (relative to the layout's
// position): on the line whose rows hold it, the last line below them all.
// With Qt::ExactHit, -1 unless the point lies on a line's text.
int hitTestLines(const QTextLayout &layout, QPointF point, Qt::HitTestAccuracy accuracy);
