// What a document holds, as a value two moments can be compared by: every
// block's text and format and every run's text and character format.
#pragma once

#include <QList>
#include <QString>
#include <QTextBlock>
#include <QTextDocument>

struct DocumentSnapshot {
    struct Run {
        QString text;
        QTextCharFormat format;
        bool operator==(const Run &) const = default;
    };
    struct Block {
        QTextBlockFormat format;
        QList<Run> runs;
        bool operator==(const Block &) const = default;
    };
    QList<Block> blocks;
    bool operator==(const DocumentSnapshot &) const = default;

    static DocumentSnapshot of(const QTextDocument &document)
    {
        DocumentSnapshot snapshot;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            Block taken{block.blockFormat(), {}};
            for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it)
                taken.runs.append({it.fragment().text(), it.fragment().charFormat()});
            snapshot.blocks.append(taken);
        }
        return snapshot;
    }
};
