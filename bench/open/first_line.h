// Finding a document's first line in a window's pictures: the rows that
// hold ink in the window as it ends up with the document open and not in
// the same window with an empty document, topmost first. Text is told from
// other changes (a scroll bar's thumb, the caret, a wider gutter, a window
// not painted yet, a tab named anew) by its many separate strokes along a
// row of light ground, and its width: the benchmark's documents begin with
// a long line.
#pragma once

#include "dark_mask.h"

#include <optional>

// Rows top to bottom - 1 of a picture, and the columns left to right - 1
// in which the document's ink lies there.
struct FirstLine {
    int top = 0;
    int bottom = 0;
    int left = 0;
    int right = 0;
};

// Nullopt when `with_document` holds no new line of text over `empty`, or
// the two are of different widths (not the same window).
std::optional<FirstLine> firstLineOf(const DarkMask &empty, const DarkMask &with_document);

// True when `picture` shows the rows of `with_document` in `line`, where
// they are in it or up to 150 rows higher or lower (a bar shown above the
// text while it loads), with at most a tenth of its ink's pixels amiss.
bool showsLine(const DarkMask &picture, const DarkMask &with_document, const FirstLine &line);
