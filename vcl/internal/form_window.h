// The Qt side of a form: its top-level window, with the menu bar above the
// client area.
#pragma once

#include <QPoint>
#include <QTimer>
#include <QWidget>

#include <optional>

class ClientArea;
class QMenuBar;
class TComponent;
class TForm;

class FormWindow : public QWidget {
    Q_OBJECT
public:
    explicit FormWindow(TForm &form);

    // The window of `form`, which the form owns.
    static FormWindow &of(const TForm &form);

    ClientArea *clientArea() const { return client_area_; }
    QMenuBar *menuBar() const { return menu_bar_; }
    // Keeps the frame from being dragged to another size in the normal
    // state, while maximising stays possible (see the .cpp for how far X11
    // allows this).
    void setFixedBorder(bool fixed);
    // The size of the window in its normal state.
    void setDesignedSize(QSize size);

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    // Whether the window is now held to its designed size.
    bool keepsDesignedSize() const;
    void updateSizeConstraints();
    void snapBack();

    TForm &form_;
    QMenuBar *menu_bar_;
    ClientArea *client_area_;
    bool fixed_border_ = false;
    QSize designed_size_;
    QTimer snap_back_; // restarted by each resize away from the designed size
    // Where the frame's top-left corner was when the window last had its
    // designed size; none before the window was first placed.
    std::optional<QPoint> settled_frame_position_;
};

// The window of the form that owns `component`: the parent of the
// component's dialogs. Null when the owner is no form.
QWidget *ownerWindow(const TComponent &component);
