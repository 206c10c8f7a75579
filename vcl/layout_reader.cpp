/*
 * Turns layout text into a tree of objects by recursive descent, one line at a time. document()
 * takes the root's header, objectBody() sorts the lines below it into settings and children, and
 * childObject() leads back into objectBody() for each nested level. They share one cursor,
 * position_ and line_number_, which only nextLine() moves, so a body must be read right after its
 * header. The first error throws, and no partial tree is returned.
 */
#include "vcl/layout_reader.h"

#include <QString>

#include <cctype>
#include <charconv>

namespace {

// Keeps a view of the text and a reference to the source name, so both must outlive the parser.
// The cursor never goes back: one parser reads its text once.
class Parser {
public:
    Parser(std::string_view text, const std::string &source) : text_(text), source_(source) { }

    LayoutObject document()
    {
        std::string_view line;
        if (!nextLine(line))
            fail("the layout holds no object");
        LayoutObject root = objectHeader(line);
        objectBody(root);
        // Only blank lines and comments may follow the root's closing brace.
        if (nextLine(line))
            fail("text after the end of the form");
        return root;
    }

private:
    [[noreturn]] void fail(const std::string &what) const
    {
        throw ELayoutError(
            QString::fromStdString(source_ + ", line " + std::to_string(line_number_) + ": " + what).toStdU16String());
    }

    // The next line that is not blank or a comment, trimmed.
    bool nextLine(std::string_view &line)
    {
        while (position_ < text_.size()) {
            // Without a final newline find() gives npos, which min() cuts to the text's size;
            // position_ then lands past the end and stops the loop.
            const size_t end = std::min(text_.find('\n', position_), text_.size());
            line = trim(text_.substr(position_, end - position_));
            position_ = end + 1;
            // Skipped lines count too, so that messages give the line's number in the text.
            ++line_number_;
            if (!line.empty() && line.front() != '#')
                return true;
        }
        return false;
    }

    static std::string_view trim(std::string_view s)
    {
        // The cast matters because isspace() is undefined for negative values, which UTF-8 bytes
        // can be as plain char.
        while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
            s.remove_prefix(1);
        while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
            s.remove_suffix(1);
        return s;
    }

    static bool isIdentifier(std::string_view s, bool allow_dots = false)
    {
        if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s.front())) || s.front() == '_'))
            return false;
        for (char c : s)
            if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || (allow_dots && c == '.')))
                return false;
        return true;
    }

    // "Name: TClass {"
    LayoutObject objectHeader(std::string_view line)
    {
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos || line.back() != '{')
            fail("expected \"Name: TClass {\", found \"" + std::string(line) + "\"");
        LayoutObject object;
        object.name = trim(line.substr(0, colon));
        // In "A: TB {" the colon is at 1 and the size is 7, so 4 characters from position 2 are
        // taken and trimmed to "TB".
        object.class_name = trim(line.substr(colon + 1, line.size() - colon - 2));
        object.line = line_number_;
        if (!isIdentifier(object.name) || !isIdentifier(object.class_name))
            fail("bad object name or class in \"" + std::string(line) + "\"");
        return object;
    }

    void objectBody(LayoutObject &object)
    {
        std::string_view line;
        while (nextLine(line)) {
            if (line == "}")
                return;
            // No valid value ends in {, as a string must end with its quote, so the last character
            // tells a child's header from a setting.
            if (line.back() == '{')
                object.children.push_back(childObject(line));
            else
                object.settings.push_back(setting(line));
        }
        // The text has run out here, so fail() reports its last line; the opening line shows which
        // brace lacks its partner.
        fail("the object " + object.name + " (" + object.class_name + ") opened on line " + std::to_string(object.line)
             + " is not closed");
    }

    LayoutObject childObject(std::string_view line)
    {
        LayoutObject child = objectHeader(line);
        objectBody(child);
        return child;
    }

    LayoutSetting setting(std::string_view line)
    {
        // Only the first = splits the line, so a string value may contain more of them.
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            fail("expected \"Setting = value\", found \"" + std::string(line) + "\"");
        LayoutSetting setting;
        setting.name = trim(line.substr(0, equals));
        setting.line = line_number_;
        if (!isIdentifier(setting.name, true))
            fail("bad setting name \"" + setting.name + "\"");
        setting.value = value(trim(line.substr(equals + 1)));
        return setting;
    }

    LayoutValue value(std::string_view text)
    {
        LayoutValue value;
        if (text.empty())
            fail("missing value");
        if (text.front() == '"') {
            value.kind = LayoutValue::Kind::String;
            value.text = quoted(text);
        } else if (text.front() == '[') {
            value.kind = LayoutValue::Kind::Set;
            value.items = setItems(text);
        } else if (text.front() == '-' || std::isdigit(static_cast<unsigned char>(text.front()))) {
            value.kind = LayoutValue::Kind::Integer;
            // from_chars() stops at the first character that does not fit: 12px leaves end short
            // of the text and is refused, as is a number too large for long long.
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value.integer);
            if (error != std::errc() || end != text.data() + text.size())
                fail("bad number \"" + std::string(text) + "\"");
        } else if (isIdentifier(text)) {
            value.kind = LayoutValue::Kind::Name;
            value.name = text;
        } else {
            fail("bad value \"" + std::string(text) + "\"");
        }
        return value;
    }

    String quoted(std::string_view text)
    {
        std::string bytes;
        size_t i = 1;
        for (; i < text.size() && text[i] != '"'; ++i) {
            if (text[i] == '\\') {
                // Steps onto the escaped character, so that an escaped quote is added to the bytes
                // instead of ending the loop.
                if (++i == text.size() || (text[i] != '"' && text[i] != '\\'))
                    fail("bad escape in a string");
            }
            bytes += text[i];
        }
        // The closing quote must be the last character: "ab" has size 4 and i stops at 3. Text
        // after the quote leaves i too small, and a missing quote lets it reach the size.
        if (i + 1 != text.size())
            fail("a string must end its line with \"");
        return QString::fromUtf8(bytes.data(), qsizetype(bytes.size())).toStdU16String();
    }

    std::vector<std::string> setItems(std::string_view text)
    {
        // A lone [ fails here, which keeps size() - 2 below from wrapping around.
        if (text.back() != ']')
            fail("a set must end with ]");
        std::vector<std::string> items;
        std::string_view rest = trim(text.substr(1, text.size() - 2));
        while (!rest.empty()) {
            const size_t comma = std::min(rest.find(','), rest.size());
            const std::string_view item = trim(rest.substr(0, comma));
            if (!isIdentifier(item))
                fail("bad set item \"" + std::string(item) + "\"");
            items.emplace_back(item);
            // Moves past the comma, or empties the rest after the last item to end the loop.
            rest = comma < rest.size() ? trim(rest.substr(comma + 1)) : std::string_view();
        }
        return items;
    }

    std::string_view text_;
    const std::string &source_;
    size_t position_ = 0;
    int line_number_ = 0;
};

} // namespace

LayoutObject readLayout(std::string_view text, const std::string &source) { return Parser(text, source).document(); }
