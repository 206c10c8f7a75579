// The writer's side of a document's lists: the \listtable and
// \listoverridetable of the lists its paragraphs name, each list and each
// definition written once, numbered in the order of first use.
#pragma once

#include "rtf/format.h"
#include "rtf/list_format.h"
#include "rtf/writer_tables.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace rtf {

class ListTableWriter {
public:
    // The \ls number of `list` (which must not be empty); a list met for
    // the first time is numbered, and the fonts and colours of its labels
    // are numbered in `tables`.
    int number(const ListRef &list, WriterTables &tables);

    // The two tables for the document's header; empty when no paragraph
    // named a list.
    std::string text() const;

    // The header's style sheet where lists need one: the default paragraph
    // style in the font and colour that the first list's file gave it;
    // empty otherwise.
    std::string styleSheet() const;
    // Whether there is that style sheet and it gives the style no font, as
    // it must be read: then the header names no \deff, which would be the
    // style's font.
    bool styleHasNoFont() const;

private:
    bool styleHasColor() const;

    struct Definition {
        std::shared_ptr<const ListDefinition> definition;
        std::vector<int> fonts;  // each level's \f number, WriterTables::kNoFont for none
        std::vector<int> colors; // each level's \cf number, 0 for none
        int paragraph_font;      // WriterTables::kNoFont for none
        int paragraph_color;     // \cf number, 0 for none
    };
    int definitionNumber(const std::shared_ptr<const ListDefinition> &definition, WriterTables &tables);

    std::vector<ListRef> lists_;          // \ls N is lists_[N - 1]
    std::vector<int> list_definitions_;   // the \listid of each of lists_
    std::vector<Definition> definitions_; // \listid N is definitions_[N - 1]
    std::unordered_map<const List *, int> list_numbers_;
    std::unordered_map<const ListDefinition *, int> definition_numbers_;
};

} // namespace rtf
