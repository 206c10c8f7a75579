// A copy of a range of a QTextDocument, its text and its formats as they
// were when it was taken, that can be handed to an rtf::Sink any number of
// times afterwards whatever happens to the document meanwhile: what the
// clipboard keeps of a copy, and what a save writes from.
#pragma once

#include "editor/symbol_bullets.h"
#include "rtf/format.h"
#include "rtf/sink.h"

#include <QString>

#include <cstdint>
#include <deque>
#include <vector>

class QTextDocument;

class DocumentSnapshot {
public:
    // The text between document positions `start` and `end`, as a
    // QTextCursor counts them (clipped to the document, swapped when
    // reversed). Taking it costs one copy of the text and a walk over the
    // paragraphs; the text of each paragraph is walked through Qt's fragments
    // only when the document holds more than one character format. Nothing
    // is laid out.
    DocumentSnapshot(const QTextDocument &document, int start, int end);

    // Reports the range to `sink` as exportRange does (document_exporter.h).
    void replay(rtf::Sink &sink) const;

    // The text as other programs take plain text: "\n" for each paragraph
    // break and line separator, tabs as they are.
    QString plainText() const;

    // UTF-16 units of text, paragraph breaks counted as one each.
    qsizetype size() const { return text_.size(); }

private:
    // Runs of text in one format, and of paragraphs in one format: each
    // ends where the next starts (`end` is an offset in text_, or a count of
    // paragraphs, both within a QTextDocument's int positions), and `format`
    // is an index into the formats below. A copy of a paragraph of short
    // runs holds millions: they are kept small, and in a deque, which grows
    // without moving those it holds.
    struct CharRun {
        int end;
        std::uint32_t format;
    };
    struct ParaRun {
        int end;
        std::uint32_t format;
    };

    void takeText(const QTextDocument &document, int start, int end);
    void takeFormats(const QTextDocument &document, int start, int end);

    QString text_; // U+2029 at each paragraph break of the range
    std::deque<CharRun> char_runs_;
    std::deque<ParaRun> para_runs_; // every paragraph the range touches
    std::vector<rtf::CharFormat> char_formats_;
    // For each of char_formats_, the symbol font whose bullets its text
    // holds as look-alikes, to be replayed as the font's own characters.
    std::vector<symbol_bullets::Font> char_bullets_;
    std::vector<rtf::ParaFormat> para_formats_;
    bool starts_paragraph_ = false; // the range starts where its first paragraph does
};
