/*
 * Passes position, size and visibility straight to the control's one widget, so a reading shows
 * what Qt holds now.
 */
#include "vcl/control.h"

#include "vcl/form.h"
#include "vcl/internal/client_area.h"
#include "vcl/internal/control_private.h"
#include "vcl/internal/form_window.h"

TControl::TControl(TComponent *owner, std::unique_ptr<Private> d) : TComponent(owner), d_(std::move(d))
{
    // The parameter d is empty once d_ has taken it, so the body must go through d_. With any
    // other owner the widget is not placed here.
    if (auto *form = qobject_cast<TForm *>(owner))
        FormWindow::of(*form).clientArea()->placeControl(d_->widget);
}

TControl::~TControl() = default;

int TControl::Left() const { return d_->widget->x(); }
int TControl::Top() const { return d_->widget->y(); }
int TControl::Width() const { return d_->widget->width(); }
int TControl::Height() const { return d_->widget->height(); }
void TControl::SetLeft(int left) { d_->widget->move(left, d_->widget->y()); }
void TControl::SetTop(int top) { d_->widget->move(d_->widget->x(), top); }
void TControl::SetWidth(int width) { d_->widget->resize(width, d_->widget->height()); }
void TControl::SetHeight(int height) { d_->widget->resize(d_->widget->width(), height); }

void TControl::SetBounds(int left, int top, int width, int height)
{
    d_->widget->setGeometry(left, top, width, height);
}

// isHidden() tells whether the widget itself was hidden; isVisible() would be false for every
// control of a form not yet shown.
bool TControl::Visible() const { return !d_->widget->isHidden(); }

void TControl::SetVisible(bool visible) { d_->widget->setVisible(visible); }
