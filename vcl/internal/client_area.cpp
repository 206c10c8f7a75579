/*
 * Holds a form's controls and keeps the bottom-aligned ones stretched along its lower edge. Adding
 * a child installs an event filter on it, and that filter realigns when such a child is shown or
 * hidden. Resizing realigns as well, and each alignment ends by notifying the form if its window
 * is visible.
 */
#include "vcl/internal/client_area.h"

#include "vcl/form.h"

#include <QChildEvent>

// Marks a control's widget as one the client area keeps along its bottom edge.
static bool isBottomAligned(const QObject *object)
{
    return object->isWidgetType() && object->property("alignBottom").toBool();
}

ClientArea::ClientArea(TForm &form, QWidget *parent) : QWidget(parent), form_(form) { setAutoFillBackground(true); }

void ClientArea::placeControl(QWidget *widget)
{
    widget->setParent(this);
    widget->show();
}

void ClientArea::alignControls()
{
    for (QObject *child : children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        // isHidden() is true only for a widget itself hidden, so controls are aligned even before
        // the form's window appears.
        if (!widget || widget->isHidden() || !isBottomAligned(widget))
            continue;
        const int height = widget->height();
        widget->setGeometry(0, this->height() - height, width(), height);
        widget->raise();
    }
    if (window()->isVisible())
        form_.OnResize(&form_);
}

void ClientArea::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    alignControls();
}

void ClientArea::childEvent(QChildEvent *event)
{
    if (event->added())
        event->child()->installEventFilter(this);
    QWidget::childEvent(event);
}

bool ClientArea::eventFilter(QObject *watched, QEvent *event)
{
    const bool shown_or_hidden = event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent;
    if (shown_or_hidden && isBottomAligned(watched))
        alignControls();
    return QWidget::eventFilter(watched, event);
}
