/*
 * Passes each event on to Qt and turns an escaping exception into a report and false.
 */
#include "vcl/internal/guarded_application.h"

#include "vcl/application.h"

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        Application->HandleException(qobject_cast<TObject *>(receiver));
        return false;
    }
}
