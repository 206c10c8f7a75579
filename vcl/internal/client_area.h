// The client area of a form: the part of its window below the menu bar,
// where the form's controls are placed by position, not by a layout.
#pragma once

#include <QWidget>

class TForm;

class ClientArea : public QWidget {
    Q_OBJECT
public:
    ClientArea(TForm &form, QWidget *parent);

    // Makes `widget`, a control's widget, a child of the area and shows it.
    void placeControl(QWidget *widget);
    // Keeps bottom-aligned controls along the bottom edge, then raises the
    // form's OnResize while its window is visible.
    void alignControls();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void childEvent(QChildEvent *event) override;

private:
    TForm &form_;
};
