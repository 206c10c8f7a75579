/*
 * Tests the data's first bytes and, where they pass, runs a Parser over the rest to its end within
 * the one call.
 */
#include "rtf/reader.h"

#include "rtf/parser.h"

namespace rtf {
namespace {

bool isAsciiSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

std::size_t skipSpace(std::string_view data, std::size_t pos)
{
    while (pos < data.size() && isAsciiSpace(data[pos]))
        ++pos;
    return pos;
}

} // namespace

bool looksLikeRtf(std::string_view data)
{
    std::size_t pos = data.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    pos = skipSpace(data, pos);
    if (pos >= data.size() || data[pos] != '{')
        return false;
    pos = skipSpace(data, pos + 1);
    // A prefix is enough, so "\rtf1" passes.
    return data.substr(pos).starts_with("\\rtf");
}

ReadStatus read(std::string_view data, Sink &sink)
{
    if (!looksLikeRtf(data))
        return ReadStatus::NotRtf;
    // The check leaves at most a mark and white space before this brace, so it is found.
    std::size_t start = data.find('{');
    Parser(data.substr(start), sink).run();
    return ReadStatus::Ok;
}

} // namespace rtf
