// What a file operation of the editor failed with, as one comparable text.
#pragma once

#include "editor/file_error.h"

#include <QString>

#include <cstring>
#include <functional>

// Runs `action`; gives "<operation> <path as given>: <system text>" for the
// FileError it throws, or "no failure".
inline QString fileFailure(const std::function<void()> &action)
{
    try {
        action();
    } catch (const FileError &error) {
        static const char *const kOperations[] = {"Open", "Create", "Load", "Save"};
        return QString::fromLatin1(kOperations[int(error.operation())]) + u' ' + error.path() + u": "_qs
               + QString::fromLocal8Bit(std::strerror(error.errorNumber()));
    }
    return u"no failure"_qs;
}
