// The UTF-8 decoder and what the RTF engine makes of broken UTF-8: one
// U+FFFD per broken sequence, however the bytes arrive.
#include "rtf/code_page.h"
#include "rtf/text_decoder.h"
#include "rtf/unicode.h"
#include "rtf/utf.h"

#include <QTest>

#include <string>

using namespace Qt::StringLiterals;

// Checks UTF-8 decoding at two levels. decodeUtf8() is tested on single sequences, against
// handwritten rows, against an independent table of well-formed bytes and against the encoder's
// output. TextDecoder and utf8ToUtf16() are then tested on whole strings, where a sequence may be
// split between calls and each broken one must become one U+FFFD. A TextDecoder keeps unfinished
// bytes between calls, so finish() has to follow the last piece.
Q_DECLARE_METATYPE(rtf::Utf8Sequence::Kind)

class TestUnicode : public QObject {
    Q_OBJECT

private slots:
    void decodeUtf8_data();
    void decodeUtf8();
    void validExactlyWhenWellFormed();
    void everyCodePointBack();
    void brokenUtf8_data();
    void brokenUtf8();
};

namespace {

using Kind = rtf::Utf8Sequence::Kind;

// Whether `bytes` are one well-formed UTF-8 sequence, by the table of
// well-formed byte sequences: the byte ranges allowed at each place.
bool wellFormed(const std::string &bytes)
{
    struct Row {
        int lead_low, lead_high, second_low, second_high;
        int length;
    };
    // The narrowed second bytes carry the special rules: E0 from A0 and F0 from 90 shut out
    // overlong forms, ED up to 9F shuts out surrogates, and F4 up to 8F ends at U+10FFFF. C0, C1
    // and F5 to FF are in no row, so they are never well-formed leads.
    static const Row kRows[] = {
        {0x00, 0x7F, 0, 0, 1},       {0xC2, 0xDF, 0x80, 0xBF, 2}, {0xE0, 0xE0, 0xA0, 0xBF, 3},
        {0xE1, 0xEC, 0x80, 0xBF, 3}, {0xED, 0xED, 0x80, 0x9F, 3}, {0xEE, 0xEF, 0x80, 0xBF, 3},
        {0xF0, 0xF0, 0x90, 0xBF, 4}, {0xF1, 0xF3, 0x80, 0xBF, 4}, {0xF4, 0xF4, 0x80, 0x8F, 4},
    };
    // Goes through unsigned char because a plain char may be signed, and C2 would then compare as
    // a negative number.
    auto at = [&](std::size_t i) { return static_cast<int>(static_cast<unsigned char>(bytes[i])); };
    for (const Row &row : kRows) {
        // The lead ranges don't overlap, so the first row that matches decides the result. The
        // string must not be empty, since its first byte is read unchecked.
        if (at(0) < row.lead_low || at(0) > row.lead_high)
            continue;
        if (bytes.size() != static_cast<std::size_t>(row.length))
            return false;
        if (row.length > 1 && (at(1) < row.second_low || at(1) > row.second_high))
            return false;
        for (std::size_t i = 2; i < bytes.size(); ++i)
            if (at(i) < 0x80 || at(i) > 0xBF)
                return false;
        return true;
    }
    return false;
}

// `bytes` through a TextDecoder for UTF-8 in pieces of `piece` bytes (0: in
// one call, 1: byte by byte through decodeByte()).
QString decodeInPieces(const QByteArray &bytes, qsizetype piece)
{
    rtf::Buffer<char16_t> out;
    rtf::TextDecoder decoder(rtf::CodePage::get(rtf::kUtf8CodePage));
    const std::string_view all(bytes.constData(), std::size_t(bytes.size()));
    if (piece == 1) {
        for (char c : all)
            decoder.decodeByte(static_cast<std::uint8_t>(c), out);
    } else {
        // One more than the size makes a single step cover everything, and keeps the step above
        // zero.
        const std::size_t step = piece == 0 ? all.size() + 1 : std::size_t(piece);
        for (std::size_t at = 0; at < all.size(); at += step)
            decoder.decode(all.substr(at, step), out);
    }
    // Bytes still waiting for the rest of their sequence come out here: after "ab" and F0 9F 98,
    // this adds the one U+FFFD.
    decoder.finish(out);
    return QString::fromStdU16String(std::u16string(out.view()));
}

} // namespace

void TestUnicode::decodeUtf8_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("length");
    QTest::addColumn<uint>("codePoint");
    auto row = [](const char *name, const QByteArray &bytes, Kind kind, int length, uint code_point) {
        QTest::newRow(name) << bytes << kind << length << code_point;
    };
    row("ASCII, the rest not looked at", "A\xFF", Kind::Valid, 1, 'A');
    // Built by count, because a literal would end at the NUL and give an empty array.
    row("NUL", QByteArray(1, '\0'), Kind::Valid, 1, 0);
    // C2 gives the bits 2 and 80 gives 0, so the value is 2 * 64 + 0 = 0x80.
    row("least of two bytes", "\xC2\x80", Kind::Valid, 2, 0x80);
    row("most of two bytes", "\xDF\xBF", Kind::Valid, 2, 0x7FF);
    row("least of three bytes", "\xE0\xA0\x80", Kind::Valid, 3, 0x800);
    row("just below the surrogates", "\xED\x9F\xBF", Kind::Valid, 3, 0xD7FF);
    row("just above the surrogates", "\xEE\x80\x80", Kind::Valid, 3, 0xE000);
    row("least of four bytes", "\xF0\x90\x80\x80", Kind::Valid, 4, 0x10000);
    row("last code point", "\xF4\x8F\xBF\xBF", Kind::Valid, 4, 0x10FFFF);
    // From here on the code point is a filler 0, which decodeUtf8() doesn't compare. The length is
    // the number of bytes that one U+FFFD stands for.
    row("continuation byte alone", "\x80", Kind::Invalid, 1, 0);
    row("F8 announces nothing", "\xF8\x80\x80\x80", Kind::Invalid, 1, 0);
    row("FF", "\xFF", Kind::Invalid, 1, 0);
    row("overlong of two bytes", "\xC0\x80", Kind::Invalid, 2, 0);
    row("overlong of three bytes", "\xE0\x9F\xBF", Kind::Invalid, 3, 0);
    row("overlong of four bytes", "\xF0\x8F\xBF\xBF", Kind::Invalid, 4, 0);
    row("high surrogate", "\xED\xA0\x80", Kind::Invalid, 3, 0);
    row("low surrogate", "\xED\xBF\xBF", Kind::Invalid, 3, 0);
    row("past U+10FFFF", "\xF4\x90\x80\x80", Kind::Invalid, 4, 0);
    // Unlike F8, which is rejected alone, F5 still counts as announcing four bytes, so all four
    // are taken as one broken sequence.
    row("F5 lead", "\xF5\x80\x80\x80", Kind::Invalid, 4, 0);
    // The length leaves out the byte that cut the sequence, so 41 is decoded next as a character
    // of its own.
    row("cut by ASCII", "\xE2\x82\x41", Kind::Invalid, 2, 0);
    row("cut by a lead byte", "\xF0\x9F\xC3\xA9", Kind::Invalid, 2, 0);
    row("lead byte at the end", "\xE2", Kind::Incomplete, 1, 0);
    row("three of four bytes", "\xF0\x9F\x98", Kind::Incomplete, 3, 0);
    // E0 needs A0 to BF next, so this can't become valid. It is still Incomplete, so that a third
    // byte can join the same broken sequence instead of giving a second U+FFFD.
    row("a start that can only be broken still waits", "\xE0\x80", Kind::Incomplete, 2, 0);
}

void TestUnicode::decodeUtf8()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Kind, kind);
    QFETCH(int, length);
    QFETCH(uint, codePoint);
    const rtf::Utf8Sequence sequence = rtf::decodeUtf8(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    QCOMPARE(sequence.kind, kind);
    QCOMPARE(int(sequence.length), length);
    if (kind == Kind::Valid)
        QCOMPARE(uint(sequence.code_point), codePoint);
}

// Every string of one to three bytes, and of four bytes with every lead and
// second byte: the decoder takes the whole string as one character exactly
// when it is well-formed.
void TestUnicode::validExactlyWhenWellFormed()
{
    auto check = [](const std::string &bytes) {
        const rtf::Utf8Sequence sequence = rtf::decodeUtf8(bytes);
        // The length matters as well as the kind: for "AB" the decoder reports a valid A of length
        // 1, which is not the whole string.
        const bool whole = sequence.kind == Kind::Valid && sequence.length == bytes.size();
        if (whole != wellFormed(bytes))
            QFAIL(qPrintable(u"bytes %1"_s.arg(QString::fromLatin1(QByteArray::fromStdString(bytes).toHex(' ')))));
    };
    for (int a = 0; a < 256; ++a) {
        check(std::string(1, char(a)));
        for (int b = 0; b < 256; ++b) {
            check({char(a), char(b)});
            for (int c = 0; c < 256; ++c)
                check({char(a), char(b), char(c)});
            // Trying all four-byte strings would take 2^32 calls. The third byte is fixed, and the
            // last takes both ends of the continuation range, 80 and BF, and two values outside
            // it, 41 and C0.
            for (char last : {'\x41', '\x80', '\xBF', '\xC0'})
                check({char(a), char(b), '\x80', last});
        }
    }
}

// The decoder reads back what the encoder writes, for every scalar value.
void TestUnicode::everyCodePointBack()
{
    for (char32_t code_point = 0; code_point <= 0x10FFFF; ++code_point) {
        // Surrogates are not scalar values and have no well-formed UTF-8, so they can't make the
        // round trip.
        if (rtf::isSurrogate(code_point))
            continue;
        char16_t units[2];
        // appendUtf16() returns the end of what it wrote, so the difference is 1 unit, or 2 from
        // U+10000 up.
        const std::size_t count = std::size_t(rtf::appendUtf16(code_point, units) - units);
        const std::string utf8 = rtf::utf16ToUtf8(std::u16string_view(units, count));
        const rtf::Utf8Sequence sequence = rtf::decodeUtf8(utf8);
        if (sequence.kind != Kind::Valid || sequence.length != utf8.size() || sequence.code_point != code_point)
            QFAIL(qPrintable(u"U+%1"_s.arg(uint(code_point), 4, 16, QChar('0'))));
        if (count == 2 && rtf::combineSurrogates(units[0], units[1]) != code_point)
            QFAIL(qPrintable(u"pair of U+%1"_s.arg(uint(code_point), 4, 16, QChar('0'))));
    }
}

void TestUnicode::brokenUtf8_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    QTest::newRow("valid text") << "Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 \xF0\x9F\x98\x80"_ba << u"Zażółć 😀"_s;
    QTest::newRow("overlong form is one U+FFFD") << "a\xC0\x80z"_ba << u"a\uFFFDz"_s;
    QTest::newRow("surrogate is one U+FFFD") << "\xED\xA0\x80z"_ba << u"\uFFFDz"_s;
    QTest::newRow("past U+10FFFF is one U+FFFD") << "\xF4\x90\x80\x80z"_ba << u"\uFFFDz"_s;
    QTest::newRow("each stray continuation byte") << "\x80\xBF"_ba << u"\uFFFD\uFFFD"_s;
    // C3 ends the sequence begun by E2 82 but must not be swallowed with it: together with A9 it
    // is the é.
    QTest::newRow("a cut sequence, then the byte that cut it") << "\xE2\x82\xC3\xA9"_ba << u"\uFFFDé"_s;
    QTest::newRow("a lead byte after a lead byte") << "\xC3\xC3\xA9"_ba << u"\uFFFDé"_s;
    QTest::newRow("incomplete at the end") << "ab\xF0\x9F\x98"_ba << u"ab\uFFFD"_s;
    QTest::newRow("F8 and FF") << "\xF8\xFF"_ba << u"\uFFFD\uFFFD"_s;
}

// The same text whether it comes in one piece, byte by byte or split
// anywhere, and from utf8ToUtf16().
void TestUnicode::brokenUtf8()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdU16String(rtf::utf8ToUtf16(bytes.toStdString())), expected);
    // Covers a single call (0), decodeByte() (1) and pieces of 2 to 4 bytes, which shift against
    // the sequences.
    for (qsizetype piece = 0; piece <= 4; ++piece)
        QCOMPARE(decodeInPieces(bytes, piece), expected);
    // Cuts at each inner position, leaving both parts non-empty, so every sequence is also split
    // at each of its own bytes. Each cut gets a fresh decoder and buffer, so nothing carries over
    // from the one before.
    for (qsizetype cut = 1; cut < bytes.size(); ++cut) {
        rtf::Buffer<char16_t> out;
        rtf::TextDecoder decoder(rtf::CodePage::get(rtf::kUtf8CodePage));
        decoder.decode(std::string_view(bytes.constData(), std::size_t(cut)), out);
        decoder.decode(std::string_view(bytes.constData() + cut, std::size_t(bytes.size() - cut)), out);
        decoder.finish(out);
        QCOMPARE(QString::fromStdU16String(std::u16string(out.view())), expected);
    }
}

QTEST_GUILESS_MAIN(TestUnicode)
#include "test_unicode.moc"
