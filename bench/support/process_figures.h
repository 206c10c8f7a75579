// Figures of the benchmark's own process, as the kernel keeps them.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QtGlobal>

#include <ctime>

// The processor time all the process's threads have used so far, in seconds.
inline double processorSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// A memory line of /proc/self/status ("VmRSS", "VmHWM"), in bytes. Stops the
// benchmark when it cannot be read: its figures would be wrong.
inline double statusBytes(const char *name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        qFatal("cannot read /proc/self/status");
    const QByteArray key = QByteArray(name) + ':';
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toDouble() * 1024;
    qFatal("no %s in /proc/self/status", name);
}
