// The editor's text as one contiguous string with CR LF paragraph breaks,
// kept in step with a QTextDocument, and the mapping between its positions
// and the document's.
//
// Units: a text position counts UTF-16 units, with each paragraph break as
// the two units CR LF. A document position counts a paragraph break as one.
// Everything else is the same in both: a character outside the Basic
// Multilingual Plane is two units (a surrogate pair), and a line break inside
// a paragraph (U+2028, what \line and Shift+Enter give) is one unit and
// stays U+2028 in the text.
//
// The string is built on first use. A small edit is noted, with the text it
// inserts, and the edits noted are patched in at the next use, through a gap
// that moves from one edit to the next: an edit costs what it inserts, not a
// move of the text after it (a keystroke at the top of 100 MB moved all of
// it), and a run of edits near each other moves the text only once. A large
// change (a whole document set or loaded, a format applied to much text),
// more edits than are worth noting, or edits all over the text that would
// move more of it than a rebuild copies, only marks it stale, and the next
// use rebuilds it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <QMetaObject>
#include <QPointer>

class QTextDocument;

class TextIndex {
public:
    // Follows `document` until the index or the document is destroyed; the
    // index does not own it. Once the document is gone the text is empty.
    explicit TextIndex(QTextDocument *document);
    ~TextIndex();
    TextIndex(const TextIndex &) = delete;
    TextIndex &operator=(const TextIndex &) = delete;

    // The document followed; null once it has been destroyed.
    const QTextDocument *document() const { return document_.data(); }

    // The whole text. The reference stays valid as long as the index; each
    // call brings its contents up to date with the document.
    const std::u16string &text();

    // The text position of the first occurrence of `needle` that starts at
    // or after `start` and ends at or before `start + length` (the range is
    // clipped to the text); -1 when there is none, when `needle` is empty or
    // when `length` is negative. Without `match_case`, BMP characters are
    // compared by their simple case folding. With `whole_word`, an
    // occurrence counts only when no letter, digit or '_' touches it on
    // either side.
    int find(std::u16string_view needle, int start, int length, bool match_case, bool whole_word);

    // The text position of `document_position` (clipped to the document).
    // O(log n) in the number of paragraphs.
    static int textPosition(const QTextDocument &document, int document_position);
    // The document position of `text_position`, clipped to the text; a
    // position between the CR and the LF of a break maps to the end of the
    // paragraph before it. O(log² n) in the number of paragraphs.
    static int documentPosition(const QTextDocument &document, int text_position);
    // The length of the document's text in text units.
    static int textLength(const QTextDocument &document);

private:
    // `removed` text units at `at` replaced by `inserted`, in the text as
    // the edits noted before it left it.
    struct Edit {
        std::size_t at = 0;
        std::size_t removed = 0;
        std::u16string inserted;
    };

    void onContentsChange(int position, int removed, int added);
    void patch();
    void rebuild();
    void markStale();

    QPointer<QTextDocument> document_;
    QMetaObject::Connection connection_;
    std::u16string text_;      // the text, when `in_step_` and no edit is noted
    std::vector<Edit> edits_;  // the edits not yet patched into `text_`
    std::size_t length_ = 0;   // the text's length after them
    std::size_t inserted_ = 0; // the units they insert, in all
    std::size_t longest_ = 0;  // the longest the text is after any of them
    std::size_t gap_ = 0;      // where patching them leaves the gap
    std::size_t moves_ = 0;    // the units of text that moving the gap to each of them moves
    bool in_step_ = false;     // false: `text_` is stale and rebuilt on next use
    int paragraphs_ = 0;       // the document's block count after them
};
