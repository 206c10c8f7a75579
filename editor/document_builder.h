// An rtf::Sink that fills a new QTextDocument, for reading RTF files into the
// editor.
#pragma once

#include "editor/symbol_bullets.h"
#include "rtf/sink.h"

#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>

#include <array>

class QTextDocument;

// Builds the document through one cursor in one edit block, or one for each
// part of a document shown while it is built (pause()). The document should
// be new, have its undo switched off and no layout yet (no view, or one that
// takes what is appended as estimates), so that building it costs no more
// than storing the text. Text runs of one format are gathered and inserted
// together; formats are converted once and kept in a small cache, since
// documents switch among a few formats again and again.
class DocumentBuilder final : public rtf::Sink {
public:
    // `document` must outlive the builder; its content is appended to.
    explicit DocumentBuilder(QTextDocument &document);
    ~DocumentBuilder() override;

    void text(std::u16string_view text, const rtf::CharFormat &format) override;
    void tab(const rtf::CharFormat &format) override;
    void lineBreak(const rtf::CharFormat &format) override;
    void endParagraph(const rtf::ParaFormat &format) override;
    void endDocument(const rtf::ParaFormat &last) override;

    // Puts the text gathered so far into the document and closes the edit
    // block, so that views of a document shown while it is built learn of
    // what is in; resume() opens the next block before the reading goes on.
    // Neither does anything once the document has ended.
    void pause();
    void resume();

private:
    struct CachedFormat {
        rtf::CharFormat rtf;
        QTextCharFormat qt;
        symbol_bullets::Font symbols;     // the symbol font whose bullets the run may hold
        QTextCharFormat qt_shown_bullets; // qt, for text whose bullets are shown as look-alikes
    };

    // Makes `format` the format of the text gathered from now on.
    void useFormat(const rtf::CharFormat &format);
    void flushText();
    void setParagraphFormat(const rtf::ParaFormat &format);

    QTextCursor cursor_;
    QString pending_; // text in current_ not yet in the document
    const CachedFormat *current_ = nullptr;
    std::array<CachedFormat, 16> cache_;
    std::size_t cache_used_ = 0; // entries of cache_ that hold a format
    std::size_t cache_next_ = 0; // the entry to replace when the cache is full
    rtf::ParaFormat paragraph_;  // the format of the cursor's block
    bool editing_ = true;        // the edit block is open
    bool ended_ = false;
};
