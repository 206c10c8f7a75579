// The document-wide tables of an RTF file (fonts, colours, default font and
// code page) and what they make of the reader's compact character state.
#pragma once

#include "rtf/code_page.h"
#include "rtf/font_table.h"
#include "rtf/format.h"
#include "rtf/group_state.h"

#include <vector>

namespace rtf {

class FormatResolver {
public:
    FontTable &fonts() { return fonts_; }

    void setDocumentCodePage(int number);
    void setDefaultFont(int number);

    // Colour table: components of the entry being read, and its end (';').
    // An entry without components is "automatic".
    void setColorComponent(int component, int value);
    void endColor();

    // The full format of text in `chars` that is shown as Latin text is,
    // and of text shown in `shown` (a class's font, and right-to-left text's
    // own format where it differs), which keeps the Latin format beside
    // where it differs. The reference stays valid until the next call;
    // repeated calls with the same state cost a comparison.
    const CharFormat &format(const CharState &chars);
    const CharFormat &format(const CharState &chars, ShownIn shown);

    // The code page of text written in `chars`'s font.
    const CodePage &codePage(const CharState &chars);

private:
    const FontEntry *fontOf(int number) const;
    void setFace(int number, std::string &name, int &charset) const;

    FontTable fonts_;
    std::vector<Color> colors_;
    Color color_;          // the colour table entry being read
    int default_font_ = 0; // \deff
    bool has_default_font_ = false;
    int document_page_ = kFallbackCodePage;
    unsigned changes_ = 0; // grows with every change of the above

    CharFormat format_; // cache of format()
    CharState format_chars_;
    ShownIn format_shown_{CharState::kDefaultFont, false};
    SharedValue<LatinFormat> latin_; // the last Latin format kept apart
    unsigned format_changes_ = ~0u;
    // codePage() of each font numbered below kCachedPages - 1 that was asked.
    static constexpr std::size_t kCachedPages = 4096;
    std::vector<const CodePage *> pages_;
    unsigned pages_changes_ = ~0u;
};

} // namespace rtf
