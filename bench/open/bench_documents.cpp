/*
 * Generates one benchmark document, writes it to disk and returns its length in characters. RTF is
 * read back through the RTF reader into a counting sink, while plain text is counted straight from
 * its UTF-8 bytes, so neither count is one of bytes or UTF-16 units.
 */
#include "bench_documents.h"

#include "bench/rtf/sample_rtf.h"
#include "bench/support/document_shapes.h"
#include "rtf/reader.h"

#include <fstream>
#include <stdexcept>

namespace {

// Being 64 bits wide, it makes mib * kMiB a 64-bit product; in int, 2048 MiB would already
// overflow.
constexpr qint64 kMiB = 1024 * 1024;

// Counts what the RTF reader hands on: characters, tabs and breaks.
class CharacterCount : public rtf::Sink {
public:
    long characters = 0;

    void text(std::u16string_view text, const rtf::CharFormat &) override
    {
        for (char16_t unit : text)
            characters += unit < 0xdc00 || unit > 0xdfff; // a surrogate pair is one character
    }
    void tab(const rtf::CharFormat &) override { ++characters; }
    void lineBreak(const rtf::CharFormat &) override { ++characters; }
    void endParagraph(const rtf::ParaFormat &) override { ++characters; }
    void endDocument(const rtf::ParaFormat &) override { }
};

long utf8Characters(std::string_view text)
{
    long characters = 0;
    // Continuation bytes have the form 10xxxxxx and are skipped, which leaves the first byte of
    // each character: "ż" is 0xC5 0xBC and adds one.
    for (char byte : text)
        characters += (static_cast<unsigned char>(byte) & 0xc0) != 0x80;
    return characters;
}

void write(const std::string &path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // Closing before the test flushes the buffer, so a write that fails only then is reported as
    // well as a failed open.
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

} // namespace

std::string BenchDocument::description() const
{
    if (rtf())
        return "RTF, Polish prose with frequent format changes";
    return shapeNamed(QString::fromStdString(shape))->what;
}

long writeDocument(const BenchDocument &document, const std::string &path)
{
    if (document.rtf()) {
        const std::string rtf = sampleRtf(std::size_t(document.mib) * kMiB);
        write(path, rtf);
        CharacterCount count;
        rtf::read(rtf, count);
        return count.characters;
    }
    const QByteArray text = shapeNamed(QString::fromStdString(document.shape))->make(document.mib * kMiB);
    write(path, std::string_view(text.constData(), std::size_t(text.size())));
    return utf8Characters(std::string_view(text.constData(), std::size_t(text.size())));
}
