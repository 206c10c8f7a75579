// Reading plain text into a document.
//
// A text is read as UTF-8 when it starts with UTF-8's byte-order mark or
// when it is UTF-8 from its first byte that is not ASCII for a megabyte (or
// to its end), and as windows-1250 otherwise: text written on Linux and
// text written by Windows programs in the Central European code page both
// open right. The choice is made for the whole text, as windows-1250
// letters next to each other often form valid UTF-8 ("ÓŻ", "ĘŁ"), which a
// choice made sequence by sequence turns into other characters; a Polish
// text in windows-1250 has a byte that starts no UTF-8 sequence long before
// a megabyte is out, and the megabyte keeps the look ahead of a large
// file's opening within a few milliseconds. In a text read as UTF-8, a byte
// that is not part of a valid sequence is one windows-1250 character, so
// that no byte is dropped. CR LF, a lone CR and a lone LF each end one
// paragraph, wherever they stand (a lone CR at the very end of the bytes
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

enum class PlainTextEncoding { Utf8, Windows1250 };

// The encoding that all of `bytes` are read in, as above. A UTF-8 sequence
// cut short at the very end does not make a text windows-1250: a UTF-8 file
// cut there still reads as UTF-8 up to its last character.
PlainTextEncoding plainTextEncodingOf(std::string_view bytes);

class PlainTextReader {
public:
    // Appends to the end of `document`, which must outlive the reader, the
    // text of all the bytes fed, which are in `encoding`. The caller is
    // expected to have switched the document's undo off.
    PlainTextReader(QTextDocument &document, PlainTextEncoding encoding);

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
    bool utf8_;             // else every byte is a windows-1250 character
    QString decoded_;       // text of the current chunk, U+2029 between paragraphs
    std::string held_back_; // up to 3 bytes of an unfinished UTF-8 sequence
    bool after_cr_ = false; // the last byte seen was CR: a following LF belongs to it
    bool at_start_ = true;  // nothing has been read yet (a byte-order mark may come)
};

// Reads all of `bytes` into `document` as above, in the encoding they are in.
void readPlainText(std::string_view bytes, QTextDocument &document);
