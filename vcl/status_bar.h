// The status bar: an empty strip along the bottom of the form's client area.
#pragma once

#include "vcl/control.h"

class TStatusBar : public TControl {
    Q_OBJECT
public:
    static constexpr int kDefaultHeight = 19;

    explicit TStatusBar(TComponent *owner);
};
