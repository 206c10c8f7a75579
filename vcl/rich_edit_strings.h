// The rich edit's content as lines of a file: emptying, reading and writing.
#pragma once

#include "vcl/text_types.h"

class TRichEdit;

class TRichEditStrings {
public:
    explicit TRichEditStrings(TRichEdit &owner) : owner_(owner) { }

    // Empties the editor; nothing else changes (not the text limit).
    void Clear();
    // Replaces the editor's content by the file's: RTF when the file is RTF,
    // plain text otherwise. Throws EFOpenError when the file cannot be read,
    // leaving the editor as it was; on success sets the text limit to
    // 2147483632.
    void LoadFromFile(const String &file_name);
    // Writes the editor's whole content to the file as RTF, replacing an
    // existing file only once the new content is complete. Throws
    // EFCreateError when the file cannot be created and EOutOfResources
    // ("Failed to Save Stream") when writing fails; the old file then stays.
    void SaveToFile(const String &file_name);

private:
    TRichEdit &owner_;
};
