// The framework's fonts as Qt shows them.
#pragma once

#include "vcl/font.h"

#include <QFont>

// Face, size in whole points and style; the colour and character set have no
// place in a QFont and are kept by the caller.
QFont ToQFont(const TFont &font);
