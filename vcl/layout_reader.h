// Reads a form's layout data: a readable text of nested objects, each with
// its settings and its children.
//
//   # comment
//   Form1: TForm1 {
//       Caption = "Bez nazwy - Wertyk ZORBEL"    (a string, UTF-8; \" and \\ escaped)
//       Left = 215                               (an integer)
//       BorderStyle = bsSingle                   (a name: enum value, component or handler)
//       Font.Style = []                          (a set of names: [fsBold, fsItalic])
//       RichEdit1: TRichEdit {
//           ...
//       }
//   }
//
// One setting or object header per line; "}" alone closes an object.
#pragma once

#include "vcl/exceptions.h"

#include <string>
#include <string_view>
#include <vector>

// A broken layout; the message names the file, the line and what is wrong.
class ELayoutError : public Exception {
public:
    using Exception::Exception;
    const char *ClassName() const override { return "ELayoutError"; }
};

struct LayoutValue {
    enum class Kind { Integer, String, Name, Set };
    Kind kind = Kind::Integer;
    long long integer = 0;
    String text;                    // Kind::String
    std::string name;               // Kind::Name
    std::vector<std::string> items; // Kind::Set
};

struct LayoutSetting {
    std::string name; // "Left", "Font.Height", "OnClick"
    LayoutValue value;
    int line = 0;
};

struct LayoutObject {
    std::string name;       // "RichEdit1"
    std::string class_name; // "TRichEdit"
    std::vector<LayoutSetting> settings;
    std::vector<LayoutObject> children;
    int line = 0;
};

// Parses `text`; `source` names it in error messages. Throws ELayoutError.
LayoutObject readLayout(std::string_view text, const std::string &source);
