// Documents for the format tests, written to a temporary folder so that the
// editor reads them through Lines()->LoadFromFile as the program does.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

// Two faces, bold, italic, a colour and two sizes.
inline const QByteArray kFormattedRtf =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Times New Roman;}{\\f1\\fnil\\fcharset238 Courier New;}}"
    "{\\colortbl ;\\red255\\green0\\blue0;}"
    "\\f0\\fs24 Plain {\\b bold} {\\i\\cf1 red italic}\\par\n"
    "\\f1\\fs32 Second line\\par\n}";

inline const QByteArray kPlainText = "First line of plain text\nSecond line\n";

// Writes `bytes` to `name` in `folder` and returns the file's path.
inline QString writeFixture(const QTemporaryDir &folder, const QString &name, const QByteArray &bytes)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the fixture %s", qPrintable(path));
    return path;
}
