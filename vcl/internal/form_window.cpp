#include "vcl/internal/form_window.h"

#include "vcl/application.h"
#include "vcl/form.h"
#include "vcl/internal/client_area.h"

#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QMenuBar>
#include <QVBoxLayout>
#include <QWindow>

// Screen readers list and announce windows by their role; a plain QWidget
// would be reported as a filler, so a form's window says it is a window.
static QAccessibleInterface *accessibleFormWindow(const QString &class_name, QObject *object)
{
    if (class_name == QLatin1String("FormWindow") && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Window);
    return nullptr;
}

FormWindow::FormWindow(TForm &form)
    : QWidget(nullptr, Qt::Window), form_(form), menu_bar_(new QMenuBar(this)), client_area_(new ClientArea(form, this))
{
    static const bool accessible_role_installed = (QAccessible::installFactory(accessibleFormWindow), true);
    Q_UNUSED(accessible_role_installed);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menu_bar_);
    layout->addWidget(client_area_);
    // Long enough for a drag of the frame's edge to pause in between.
    snap_back_.setSingleShot(true);
    snap_back_.setInterval(250);
    connect(&snap_back_, &QTimer::timeout, this, &FormWindow::snapBack);
}

FormWindow &FormWindow::of(const TForm &form) { return *form.window_; }

QWidget *ownerWindow(const TComponent &component)
{
    const auto *form = qobject_cast<const TForm *>(component.Owner());
    return form ? &FormWindow::of(*form) : nullptr;
}

// X11 has no "fixed border that can still be maximised": window managers
// (Openbox, Mutter and KWin among them) take a window whose minimum size is
// its maximum, or whose Motif hints forbid resizing, as one that cannot be
// maximised either. So the border is kept fixed in a way that leaves
// maximising to the window manager: in the normal state the minimum size is
// the designed size, so the edges cannot be dragged inwards, and a larger
// size (an edge dragged outwards) is undone as soon as the drag pauses.
// While the window is maximised there are no constraints at all, so that it
// fits a screen smaller than its designed size.
void FormWindow::setFixedBorder(bool fixed)
{
    fixed_border_ = fixed;
    updateSizeConstraints();
}

void FormWindow::setDesignedSize(QSize size)
{
    designed_size_ = size;
    if (!(windowState() & Qt::WindowMaximized))
        resize(size);
    updateSizeConstraints();
}

bool FormWindow::keepsDesignedSize() const
{
    return fixed_border_ && designed_size_.isValid() && windowState() == Qt::WindowNoState;
}

void FormWindow::updateSizeConstraints()
{
    setMinimumSize(keepsDesignedSize() ? designed_size_ : QSize(0, 0));
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

void FormWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (keepsDesignedSize() && size() != designed_size_)
        snap_back_.start();
}

// A drag of the left or top edge moves the window as it resizes it; the
// place to go back to is the one the window had at its designed size.
void FormWindow::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    if (size() == designed_size_)
        settled_frame_position_ = frameGeometry().topLeft();
}

// The window goes back to its designed size at the place it had before the
// drag. Qt resizes a window by its client area and tells the window manager
// to place it by that area's corner from then on (X11's static gravity),
// which moves the frame by its own width and the title bar's height where
// the frame's size was not yet known; placing the frame itself afterwards
// keeps the window where it was, and gives the place back to the frame's
// corner (north-west gravity), as at the start.
void FormWindow::snapBack()
{
    if (!keepsDesignedSize() || size() == designed_size_)
        return;
    const QPoint frame_position = settled_frame_position_.value_or(frameGeometry().topLeft());
    resize(designed_size_);
    if (QWindow *window = windowHandle())
        window->setFramePosition(frame_position);
}

void FormWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        updateSizeConstraints();
}

void FormWindow::closeEvent(QCloseEvent *event)
{
    event->accept();
    if (Application && Application->MainForm() == &form_)
        Application->Terminate();
}
