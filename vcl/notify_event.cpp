/*
 * Keeps a handler as a guarded target and its meta-method, and calls it only while the target
 * lives.
 */
#include "vcl/notify_event.h"

#include "vcl/application.h"
#include "vcl/object.h"

#include <QMetaMethod>
#include <QPointer>

struct TNotifyEvent::Handler {
    QPointer<QObject> target; // null once the target is destroyed
    QMetaMethod method;
};

TNotifyEvent::TNotifyEvent() = default;
// Defined here because unique_ptr needs the complete Handler to delete it.
TNotifyEvent::~TNotifyEvent() = default;

void TNotifyEvent::Bind(QObject *target, int method_index)
{
    handler_ = std::make_unique<Handler>(Handler{target, target->metaObject()->method(method_index)});
}

bool TNotifyEvent::IsBound() const { return handler_ && handler_->target; }

void TNotifyEvent::operator()(TObject *sender) const
{
    if (!IsBound())
        return;
    try {
        // The direct connection runs the slot inside this try block.
        handler_->method.invoke(handler_->target.data(), Qt::DirectConnection, Q_ARG(TObject *, sender));
    } catch (...) {
        Application->HandleException(sender);
    }
}
