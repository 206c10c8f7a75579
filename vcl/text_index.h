// The editor's text as one string with CR LF paragraph breaks.
#pragma once

#include "vcl/text_types.h"

class QTextDocument;

class TextIndex {
public:
    explicit TextIndex(QTextDocument *document) : document_(document) {}
    const String &text() { return text_; }

private:
    QTextDocument *document_;
    String text_;
};
