// The Qt side of a TControl: the control's one widget.
#pragma once

#include "vcl/control.h"

#include <QPointer>
#include <QWidget>

struct TControl::Private {
    // Takes `widget`, which has no parent yet.
    explicit Private(QWidget *widget) : widget(widget) { }
    // Deletes the widget, unless something else deleted it first.
    ~Private() { delete widget.data(); }
    Private(const Private &) = delete;
    Private &operator=(const Private &) = delete;

    // Owned by the control for as long as it lives. Placed in a form's
    // client area, the widget is also that area's child; a form deletes its
    // components before its window, so the area never deletes it first.
    // Were a window deleted before its form all the same, the pointer would
    // turn null and leave the destructor nothing to delete; no other member
    // of TControl may be called then.
    QPointer<QWidget> widget;
};
