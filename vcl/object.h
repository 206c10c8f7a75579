// The root of the framework's classes. Components are QObjects so that the
// form owns them as children and finds its handlers by name.
#pragma once

#include <QObject>

class TObject : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
};
