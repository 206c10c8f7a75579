#include "vcl/status_bar.h"

#include "vcl/internal/control_private.h"

#include <QStatusBar>

namespace {

QStatusBar *createBar()
{
    auto *bar = new QStatusBar;
    // The form's border is fixed, so there is nothing for a grip to drag.
    bar->setSizeGripEnabled(false);
    bar->setFixedHeight(TStatusBar::kDefaultHeight);
    bar->setProperty("alignBottom", true);
    return bar;
}

} // namespace

TStatusBar::TStatusBar(TComponent *owner) : TControl(owner, std::make_unique<Private>(createBar())) { }
