// Helpers of the framework's file tests: failures' messages, beside the
// files' bytes and names of tests/support/files.h.
#pragma once

#include "tests/support/files.h"
#include "vcl/exceptions.h"

#include <QTest>

#include <functional>
#include <typeinfo>

inline String str(const QString &text) { return text.toStdU16String(); }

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
