// Helpers of the file tests: files' bytes, failures' messages and the
// privileges that decide which failures a test can bring about.
#pragma once

#include "vcl/exceptions.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTest>

#include <functional>
#include <typeinfo>
#include <unistd.h>

inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<cannot read " + path.toUtf8() + ">";
    return file.readAll();
}

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

inline String str(const QString &text) { return text.toStdU16String(); }

// The names in `folder`, hidden ones included.
inline QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// Runs `action`, which must throw exactly an `E`; gives its message, or a
// text saying what happened instead.
template <typename E>
QString failureOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const E &error) {
        if (typeid(error) != typeid(E))
            return u"wrong class "_qs + QString::fromLatin1(error.ClassName());
        return QString::fromStdU16String(error.Message());
    } catch (const Exception &error) {
        return u"wrong class "_qs + QString::fromLatin1(error.ClassName()) + u": "_qs
               + QString::fromStdU16String(error.Message());
    }
    return u"no failure"_qs;
}

inline bool isSuperuser() { return ::geteuid() == 0; }
