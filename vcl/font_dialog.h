// The Font dialog.
#pragma once

#include "vcl/component.h"
#include "vcl/font.h"

class TFontDialog : public TComponent {
    Q_OBJECT
public:
    using TComponent::TComponent;
    bool Execute();
    const TFont &Font() const { return font_; }
    void SetFont(const TFont &font) { font_ = font; }

private:
    TFont font_;
};
