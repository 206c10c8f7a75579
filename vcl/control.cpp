#include "vcl/control.h"

#include "vcl/form.h"

#include <QWidget>

TControl::TControl(TComponent *owner, QWidget *widget) : TComponent(owner), widget_(widget)
{
    connect(widget_, &QObject::destroyed, this, [this] { widget_ = nullptr; });
    if (auto *form = qobject_cast<TForm *>(owner))
        form->PlaceControl(widget_);
}

// The widget is a child of the form's client area once placed; a control
// that never got there owns it alone.
TControl::~TControl()
{
    delete widget_;
}

int TControl::Left() const { return widget_->x(); }
int TControl::Top() const { return widget_->y(); }
int TControl::Width() const { return widget_->width(); }
int TControl::Height() const { return widget_->height(); }
void TControl::SetLeft(int left) { widget_->move(left, widget_->y()); }
void TControl::SetTop(int top) { widget_->move(widget_->x(), top); }
void TControl::SetWidth(int width) { widget_->resize(width, widget_->height()); }
void TControl::SetHeight(int height) { widget_->resize(widget_->width(), height); }

void TControl::SetBounds(int left, int top, int width, int height)
{
    widget_->setGeometry(left, top, width, height);
}

bool TControl::Visible() const
{
    return !widget_->isHidden();
}

void TControl::SetVisible(bool visible)
{
    widget_->setVisible(visible);
}
