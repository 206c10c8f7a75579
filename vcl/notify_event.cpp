#include "vcl/notify_event.h"

#include "vcl/application.h"
#include "vcl/object.h"

void TNotifyEvent::Bind(QObject *target, QMetaMethod method)
{
    target_ = target;
    method_ = method;
}

void TNotifyEvent::operator()(TObject *sender) const
{
    if (!target_)
        return;
    try {
        method_.invoke(target_.data(), Qt::DirectConnection, Q_ARG(TObject *, sender));
    } catch (...) {
        Application->HandleException(sender);
    }
}
