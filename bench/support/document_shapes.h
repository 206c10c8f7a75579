// Benchmark documents of every shape a user opens: plain text in short
// lines, in long lines and as one paragraph, one word of digits with no
// space, and RTF whose one paragraph alternates bold and italic runs.
// The same bytes on every run.
#pragma once

#include "bench/support/polish_lines.h"

#include <QByteArray>
#include <QString>

#include <optional>

struct DocumentShape {
    const char *name;
    const char *what;
    QByteArray (*make)(qint64 bytes);
    const char *extension;
};

inline QByteArray shortLines(qint64 bytes) { return polishLines(bytes, 19); } // about 80 characters a line
inline QByteArray longLines(qint64 bytes) { return polishLines(bytes, 150); } // about 650

inline QByteArray oneParagraph(qint64 bytes) { return polishLines(bytes, 150).replace('\n', ' '); }

inline QByteArray oneWord(qint64 bytes) { return QByteArray(bytes, '7'); }

// About `bytes` bytes of RTF: a run of two letters every seven bytes.
inline QByteArray formatRuns(qint64 bytes)
{
    QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ";
    rtf.reserve(bytes + 16);
    for (qint64 run = 0; rtf.size() < bytes; ++run)
        rtf += run % 2 ? "{\\b ab}" : "{\\i cd}";
    return rtf + "}";
}

inline constexpr DocumentShape kShapes[] = {
    {"lines", "plain text, 80-character lines", shortLines, "txt"},
    {"long-lines", "plain text, 650-character lines", longLines, "txt"},
    {"paragraph", "plain text, one paragraph", oneParagraph, "txt"},
    {"word", "plain text, one word of digits", oneWord, "txt"},
    {"runs", "RTF, one paragraph of bold and italic runs", formatRuns, "rtf"},
};

inline std::optional<DocumentShape> shapeNamed(const QString &name)
{
    for (const DocumentShape &shape : kShapes)
        if (name == QLatin1String(shape.name))
            return shape;
    return std::nullopt;
}
