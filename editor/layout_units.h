// The unit the editor's layout keeps heights in: 1/64 pixel, so that sums
// of heights stay exact however many paragraphs they add up.
#pragma once

#include <QtGlobal>

#include <cmath>
#include <cstdint>

inline constexpr qreal kUnitsPerPixel = 64;

inline std::int64_t toUnits(qreal pixels) { return std::llround(pixels * kUnitsPerPixel); }
inline qreal toPixels(std::int64_t units) { return qreal(units) / kUnitsPerPixel; }
