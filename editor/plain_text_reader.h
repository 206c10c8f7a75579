// Reading plain text into a document.
//
// The bytes are UTF-8, and every byte that is not part of a valid UTF-8
// sequence is one windows-1250 character, so that text written on Linux and
// text written by Windows programs in the Central European code page both
// open right and no byte is dropped. CR LF, a lone CR and a lone LF each end
// one paragraph, wherever they stand (a lone CR at the very end of the bytes
// too: the document then ends with an empty paragraph, as it does after a
// final LF). A NUL byte becomes U+2400 SYMBOL FOR NULL, so that it stays
// visible in the editor and cannot cut the text short. A UTF-8 byte-order
// mark at the very start is dropped. The text takes no character format of
// its own: it shows in the document's default font.
#pragma once

#include <QString>
#include <QTextCursor>

#include <string_view>

class QTextDocument;

class PlainTextReader {
public:
    // Appends to the end of `document`, which must outlive the reader. The
    // caller is expected to have switched the document's undo off.
    explicit PlainTextReader(QTextDocument &document);

    // Takes the next bytes of the text; a UTF-8 sequence or a CR LF may be
    // split between two calls.
    void feed(std::string_view bytes);
    // Ends the text: bytes still held back (an incomplete UTF-8 sequence at
    // the end) become windows-1250 characters.
    void finish();

private:
    // Decodes `bytes` into decoded_ and returns how many of them were used;
    // the rest start a UTF-8 sequence that the next bytes may complete.
    std::size_t decode(std::string_view bytes, bool at_end);
    void flush();

    QTextCursor cursor_;
    QString decoded_;       // text of the current chunk, U+2029 between paragraphs
    std::string held_back_; // up to 3 bytes of an unfinished UTF-8 sequence
    bool after_cr_ = false; // the last byte seen was CR: a following LF belongs to it
    bool at_start_ = true;  // nothing has been read yet (a byte-order mark may come)
};

// Reads all of `bytes` into `document` as above.
void readPlainText(std::string_view bytes, QTextDocument &document);
