// RTF writer: a Sink that turns the content it receives into an RTF document
// of the kind a rich edit control writes ({\rtf1\ansi\ansicpg1250\deff0 ...).
//
// Fonts keep the charset they come with, so that reading the file back
// gives the same formats. A font of kDefaultCharset is written as
// \fcharset1, whose text readers decode in the document's code page 1250:
// Polish text in such a font goes as \'hh just as in a \fcharset238 font.
// In a font of another charset, the characters of that charset's code page
// go as \'hh; every other character goes as \uN with a "?" fallback.
// Double-byte, other single-byte and right-to-left characters are given the
// run's font (and right-to-left ones its size, bold and italic) with class
// words; a run that keeps a Latin format apart (CharFormat::latin) is
// written in that, which other programs show as its Western format.
// Lines break after about 200 bytes, at places where readers ignore a break.
// The document is kept until endDocument(), as the header that lists the
// fonts and colours comes first.
// Text in no font (CharFormat::font_name empty) is written without \f, and
// the header then names no \deff. Where such text follows text in a font,
// only closing a group makes readers show it in none: \plain gives the
// default paragraph style's font, which a list's style sheet names. A caller
// whose document holds text in no font says so first (expectTextInNoFont(),
// as write() does); the text in a font then goes in groups that close where
// it ends. Text that comes unannounced in no font after text in a font is
// written after \plain.
#pragma once

#include "rtf/sink.h"

#include <memory>
#include <string>
#include <string_view>

namespace rtf {

class Writer final : public Sink {
public:
    Writer();
    ~Writer() override;

    void beginParagraph(const ParaFormat &format) override;
    void text(std::u16string_view text, const CharFormat &format) override;
    void tab(const CharFormat &format) override;
    void lineBreak(const CharFormat &format) override;
    void endParagraph(const ParaFormat &format) override;
    void endDocument(const ParaFormat &last) override;

    // Says, before the first paragraph, that some of the document's text is
    // in no font.
    void expectTextInNoFont();

    // Makes room for a document of about `bytes` bytes of RTF, so that a
    // large one is not copied as it grows. Optional.
    void reserve(std::size_t bytes);

    // The complete document, valid after endDocument(); it ends with "}\r\n".
    // The view holds until the next call; taking it as a string copies it
    // and leaves the writer empty.
    std::string_view result() const;
    std::string takeResult();

private:
    struct State;
    std::unique_ptr<State> d;
};

// Convenience for callers that hold all content in memory already.
class Document;
std::string write(const Document &document);

} // namespace rtf
