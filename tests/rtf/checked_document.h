// A Document that also checks how the reader calls it: endDocument exactly
// once and last, and no breaks or tabs hidden inside text.
#pragma once

#include "rtf/document.h"
#include "rtf/reader.h"

#include <string>
#include <string_view>

class CheckedDocument final : public rtf::Sink {
public:
    void text(std::u16string_view text, const rtf::CharFormat &format) override
    {
        noteCall();
        if (text.find_first_of(u"\t\r\n") != std::u16string_view::npos)
            problem = "text holds a tab or a line break";
        document.text(text, format);
    }
    void tab(const rtf::CharFormat &format) override
    {
        noteCall();
        document.tab(format);
    }
    void lineBreak(const rtf::CharFormat &format) override
    {
        noteCall();
        document.lineBreak(format);
    }
    void endParagraph(const rtf::ParaFormat &format) override
    {
        noteCall();
        document.endParagraph(format);
    }
    void endDocument(const rtf::ParaFormat &last) override
    {
        noteCall();
        ++end_calls;
        document.endDocument(last);
    }

    // Empty when the calls kept to the Sink's contract.
    std::string contractProblem() const
    {
        if (!problem.empty())
            return problem;
        return end_calls == 1 ? std::string() : "endDocument called " + std::to_string(end_calls) + " times";
    }

    rtf::Document document;

private:
    void noteCall()
    {
        if (end_calls > 0)
            problem = "a call after endDocument";
    }

    int end_calls = 0;
    std::string problem;
};

// The document that `data` reads as; `ok` is set to whether it read as RTF
// with the sink's contract kept.
inline rtf::Document readChecked(std::string_view data, bool *ok)
{
    CheckedDocument sink;
    *ok = rtf::read(data, sink) == rtf::ReadStatus::Ok && sink.contractProblem().empty();
    return sink.document;
}

// Reads `rtf` and returns its text as Document::plainTextLines() gives it, or
// "<not rtf>"; a broken sink contract fails the calling test.
#define READ_TEXT_OR_FAIL(rtf_bytes, out_text)                                                                         \
    do {                                                                                                               \
        CheckedDocument checked_;                                                                                      \
        if (rtf::read((rtf_bytes), checked_) == rtf::ReadStatus::NotRtf) {                                             \
            (out_text) = "<not rtf>";                                                                                  \
        } else {                                                                                                       \
            QVERIFY2(checked_.contractProblem().empty(), checked_.contractProblem().c_str());                          \
            (out_text) = checked_.document.plainTextLines();                                                           \
        }                                                                                                              \
    } while (false)
