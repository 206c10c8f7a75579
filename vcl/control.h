// A component with a window on the form: position, size and visibility, in
// pixels of the form's client area.
#pragma once

#include "vcl/component.h"

#include <memory>

class TControl : public TComponent {
    Q_OBJECT
public:
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetLeft(int left);
    void SetTop(int top);
    void SetWidth(int width);
    void SetHeight(int height);
    void SetBounds(int left, int top, int width, int height);

    // Whether the control is meant to be shown; true also while its form is
    // still hidden.
    bool Visible() const;
    void SetVisible(bool visible);

    // The tab order among the form's controls; only its presence matters here.
    int TabOrder() const { return tab_order_; }
    void SetTabOrder(int order) { tab_order_ = order; }

protected:
    // The control's Qt side, its one widget (vcl/internal/control_private.h).
    struct Private;

    // Takes `d`, made by the subclass around the control's widget, and
    // places the widget in the owner's client area when the owner is a form.
    TControl(TComponent *owner, std::unique_ptr<Private> d);
    ~TControl() override;
    const Private &d() const { return *d_; }

private:
    std::unique_ptr<Private> d_;
    int tab_order_ = 0;
};
