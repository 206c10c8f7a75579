// How much text adds to the editor's length, counted as the editor's text
// limit counts it, for typing, input methods and pasting plain text.
#pragma once

#include <QString>

// The length that `text` adds to the editor when inserted as plain text:
// Qt makes a paragraph break, two characters in the editor's count, of each
// "\r\n", lone "\r", "\n" and U+2029. `fitting`, when given, receives the
// longest start of `text` that adds no more than `room`, never ending inside
// a line break or between the halves of a surrogate pair.
qint64 insertedLength(const QString &text, qint64 room = -1, QString *fitting = nullptr);
