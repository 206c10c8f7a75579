/*
 * Walks the text one indivisible piece at a time, adding up costs and stopping before the first
 * piece that would pass the limit.
 */
#include "editor/inserted_length.h"

qint64 insertedLength(const QString &text, qint64 room, QString *fitting)
{
    qint64 length = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        qsizetype units = 1;
        int cost = 1;
        if (c == u'\r' || c == u'\n' || c == QChar::ParagraphSeparator) {
            cost = 2;
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                units = 2;
        } else if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            units = 2;
            cost = 2;
        }
        // A negative `room` sets no limit. With room 3, "a\r\nb" costs 1 + 2 and stops before the
        // b.
        if (room >= 0 && length + cost > room)
            break;
        if (fitting)
            fitting->append(text.mid(i, units));
        length += cost;
        // The loop's own step covers the first unit.
        i += units - 1;
    }
    return length;
}
