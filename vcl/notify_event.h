// An event of a component (OnClick, OnCreate, OnFind, ...) bound by name to a
// handler of the form: a slot `void Handler(TObject *Sender)`.
#pragma once

#include <QMetaMethod>
#include <QPointer>

class TObject;

class TNotifyEvent {
public:
    // Binds the event to `target`'s slot `method`, which must take one TObject*.
    void Bind(QObject *target, QMetaMethod method);
    bool IsBound() const { return target_ != nullptr; }

    // Calls the handler, if one is bound, with `sender`. An exception that
    // leaves the handler is reported by the application object and goes no
    // further: the caller always continues.
    void operator()(TObject *sender) const;

private:
    QPointer<QObject> target_;
    QMetaMethod method_;
};
