// The QApplication of the program: every event dispatch is guarded, so an
// exception that leaves a handler is reported and the program goes on.
#pragma once

#include <QApplication>

class GuardedApplication : public QApplication {
    Q_OBJECT
public:
    GuardedApplication(int &argc, char **argv) : QApplication(argc, argv) { }
    bool notify(QObject *receiver, QEvent *event) override;
};
