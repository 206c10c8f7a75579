/*
 * Holds each message in two encodings and turns system error numbers into text that a caller can
 * end with its own punctuation.
 */
#include "vcl/exceptions.h"

#include <QString>

#include <cstring>

// message_ is declared before utf8_ and so is filled first; the conversion must read message_,
// since the parameter has been moved from.
Exception::Exception(String message)
    : message_(std::move(message)), utf8_(QString::fromStdU16String(message_).toStdString())
{
}

String sysErrorMessage(int error_code)
{
    char buffer[512];
    // The GNU strerror_r returns a pointer that need not be `buffer`.
    const char *text = strerror_r(error_code, buffer, sizeof buffer);
    QString message = QString::fromLocal8Bit(text);
    qsizetype end = message.size();
    while (end > 0 && (message[end - 1].isSpace() || message[end - 1] == u'.'))
        --end;
    return message.left(end).toStdU16String();
}
