// Benchmark documents: about `bytes` bytes of lines of Polish words, the same
// pseudo-random words on every run, `words_per_line` words a line.
#pragma once

#include <QByteArray>

#include <iterator>

inline QByteArray polishLines(qint64 bytes, int words_per_line)
{
    static const char *const kWords[] = {"ala", "ma", "kota", "a", "kot",  "ma",   "ale",  "pies",
                                         "nie", "ma", "nic",  "w", "domu", "jest", "cicho"};
    QByteArray text;
    text.reserve(bytes + 64);
    unsigned state = 12345;
    while (text.size() < bytes) {
        for (int word = 0; word < words_per_line; ++word) {
            state = state * 1103515245u + 12345u;
            text += kWords[(state >> 16) % std::size(kWords)];
            text += ' ';
        }
        text += '\n';
    }
    return text;
}
