// The rich edit component: an editor of formatted text over a QTextEdit.
//
// Positions (SelStart, SelLength, FindText, the length of Text) count each
// paragraph break as the two characters CR LF; every other character counts
// as its UTF-16 length, so a character outside the Basic Multilingual Plane
// counts as two and a line break inside a paragraph as one.
#pragma once

#include "vcl/control.h"
#include "vcl/font.h"
#include "vcl/rich_edit_strings.h"
#include "vcl/text_types.h"

#include <memory>

class RichEditWidget;
class TextIndex;

enum class TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
enum TSearchType : unsigned { stWholeWord = 1, stMatchCase = 2 };
using TSearchTypes = unsigned; // a set of TSearchType bits

class TRichEdit : public TControl {
    Q_OBJECT
public:
    // The text limit that a MaxLength of 0 asks for, and the one after an Open.
    static constexpr int kDefaultTextLimit = 2147483632;

    explicit TRichEdit(TComponent *owner);
    ~TRichEdit() override;

    TRichEditStrings *Lines() { return &lines_; }

    // The whole text with CR LF paragraph breaks. The reference stays valid
    // until the next change of the editor's content.
    const String &Text();
    int SelStart() const;
    void SetSelStart(int position);
    int SelLength() const;
    // Selects `length` characters from the selection's start and scrolls the
    // caret into view.
    void SetSelLength(int length);
    // The position of the first occurrence of `text` that starts at or after
    // `start` and ends within start + length; -1 when there is none (and for
    // an empty `text`).
    int FindText(const String &text, int start, int length, TSearchTypes options);
    void SetFocus();
    bool Focused() const;

    void Undo();
    void CutToClipboard();
    void CopyToClipboard();
    void PasteFromClipboard();
    void SelectAll();

    bool WordWrap() const;
    // Switches the wrap mode; the content, its formats and Modified() stay,
    // the text limit goes back to the one MaxLength() gives, and the undo
    // history starts anew.
    void SetWordWrap(bool wrap);
    const TFont &Font() const { return font_; }
    // Makes `font` the editor's default character format at once, without
    // moving the selection.
    void SetFont(const TFont &font);

    TScrollStyle ScrollBars() const { return scroll_bars_; }
    void SetScrollBars(TScrollStyle style);
    int MaxLength() const { return max_length_; }
    // Takes effect when the editor's window is next created (at start and at
    // each word-wrap switch); 0 asks for kDefaultTextLimit.
    void SetMaxLength(int length) { max_length_ = length; }
    // The number of characters (counted as in Text()) up to which typing and
    // pasting are accepted.
    int TextLimit() const { return text_limit_; }
    void SetTextLimit(int limit);
    bool Modified() const;
    void SetModified(bool modified);

private:
    // The document shown is the framework's to read and replace
    // (vcl/internal/rich_edit_document.h).
    friend class RichEditDocument;

    // The limit that each creation of the editor's window sets.
    int creationTextLimit() const { return max_length_ == 0 ? kDefaultTextLimit : max_length_; }
    // The editor's widget, with all of a file being opened in its document
    // (document_loader.h): what the framework does with the editor acts on
    // the whole text.
    RichEditWidget *editor() const;
    // The widget as it is, with a file perhaps still loading, for what
    // concerns no text.
    RichEditWidget *widget() const;
    TextIndex &textIndex();

    TRichEditStrings lines_{*this};
    TFont font_;
    TScrollStyle scroll_bars_ = TScrollStyle::ssNone;
    int max_length_ = 0;
    int text_limit_ = kDefaultTextLimit;
    std::unique_ptr<TextIndex> text_index_;
};
