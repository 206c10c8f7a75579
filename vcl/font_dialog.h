// The Font dialog: the user chooses a face, style, size, effects (strikeout,
// underline, colour) and script, starting from the dialog's own Font().
#pragma once

#include "vcl/component.h"
#include "vcl/font.h"

#include <memory>

class TFontDialog : public TComponent {
    Q_OBJECT
public:
    explicit TFontDialog(TComponent *owner);
    ~TFontDialog() override;

    // Shows the dialog modal over the owner form, opened on Font(), and
    // waits. On OK, Font() takes the choice (see FontDialogWindow::choice for
    // what it takes) and the result is true; on Cancel, or when the window is
    // closed, Font() stays as it was and the result is false. The window is
    // made on first use and kept, with its lists, until the form goes.
    bool Execute();

    const TFont &Font() const { return font_; }
    void SetFont(const TFont &font) { font_ = font; }

private:
    struct Private;
    std::unique_ptr<Private> d_;
    TFont font_;
};
