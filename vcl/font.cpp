/*
 * Converts by rounding to whole units: 10 points give height -13, which reads back as 10.
 */
#include "vcl/font.h"

#include <cmath>

int TFont::Size() const { return int(std::lround(-height_ * 72.0 / kPixelsPerInch)); }

void TFont::SetSize(int points) { height_ = -int(std::lround(points * double(kPixelsPerInch) / 72.0)); }
