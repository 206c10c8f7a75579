#include "vcl/internal/dialog_window.h"

#include <QEvent>
#include <QLayout>
#include <QMargins>
#include <QPointer>
#include <QScreen>
#include <QWidget>

void setDialogFrame(QWidget &dialog)
{
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint);
}

namespace {

// The widths of the frame around `window`'s client area: nothing until the
// window manager has framed it.
QMargins frameMargins(const QWidget &window)
{
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

// Calls placeDialog() at each Show event of the dialog it is installed on.
class PlacedWhenShown : public QObject {
public:
    PlacedWhenShown(QWidget &dialog, const QWidget *owner) : QObject(&dialog), owner_(owner)
    {
        dialog.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            auto &dialog = static_cast<QWidget &>(*watched);
            if (QLayout *layout = dialog.layout())
                layout->activate();
            placeDialog(dialog, owner_);
        }
        return false;
    }

private:
    QPointer<const QWidget> owner_;
};

} // namespace

void placeDialogWhenShown(QWidget &dialog, const QWidget *owner) { new PlacedWhenShown(dialog, owner); }

void placeDialog(QWidget &dialog, const QWidget *owner)
{
    // Qt lays a dialog out at its first showing; its size is needed now.
    if (!dialog.testAttribute(Qt::WA_Resized))
        dialog.adjustSize();
    QMargins frame = frameMargins(dialog);
    if (frame.isNull() && owner)
        frame = frameMargins(*owner);
    const QSize outer = dialog.size().grownBy(frame);
    const QScreen *screen = owner ? owner->screen() : dialog.screen();
    const QRect area = screen->availableGeometry();
    // A top-level widget's position is that of its frame.
    dialog.move(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 3);
}
