// An event of a component (OnClick, OnCreate, OnFind, ...) bound by name to a
// handler of the form: a slot `void Handler(TObject *Sender)`.
#pragma once

#include <QObject>

#include <memory>

class TObject;

class TNotifyEvent {
public:
    TNotifyEvent();
    ~TNotifyEvent();

    // Binds the event to the slot of `target` whose index in the target's
    // meta-object is `method_index` (QMetaObject::indexOfSlot gives it); the
    // slot must take one TObject*. The binding ends when `target` is
    // destroyed.
    void Bind(QObject *target, int method_index);
    bool IsBound() const;

    // Calls the handler, if one is bound, with `sender`. An exception that
    // leaves the handler is reported by the application object and goes no
    // further: the caller always continues.
    void operator()(TObject *sender) const;

private:
    struct Handler;
    std::unique_ptr<Handler> handler_; // null until Bind
};
