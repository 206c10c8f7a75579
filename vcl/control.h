// A component with a window on the form: position, size and visibility, in
// pixels of the form's client area.
#pragma once

#include "vcl/component.h"

class QWidget;
class TForm;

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
    // `widget` is the control's one Qt widget; the control owns it until the
    // form places it in its client area, and deletes it with itself.
    TControl(TComponent *owner, QWidget *widget);
    ~TControl() override;
    QWidget *Widget() const { return widget_; }

private:
    friend class TForm;
    QWidget *widget_; // null once something else has deleted it
    int tab_order_ = 0;
};
