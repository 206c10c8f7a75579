// Whether a caret is drawn: the tests that watch the editor blink look for
// its ink rather than ask the editor, which would tell what it means to draw.
#pragma once

#include <QImage>
#include <QRectF>
#include <QWidget>

// Whether the pixels at the middle height of `caret` (a rectangle in
// `viewport`'s coordinates), a pixel either side of its left edge, have ink:
// the caret there must be the only thing drawn dark.
inline bool caretInked(QWidget &viewport, const QRectF &caret)
{
    const QImage image = viewport.grab().toImage();
    const int y = int(caret.center().y());
    for (int x = int(caret.left()) - 1; x <= int(caret.left()) + 1; ++x)
        if (qGray(image.pixel(x, y)) < 128)
            return true;
    return false;
}
