/*
 * Ties a form to its window: captions, places and states go straight to the window, while the
 * designed client size, colour, border style and menu are also kept here. Construct() loads the
 * layout after the constructor has finished, then raises OnCreate. Changes of menu or client size
 * meet in applyClientSize(), which works out the window's size anew.
 */
#include "vcl/form.h"

#include "vcl/internal/client_area.h"
#include "vcl/internal/form_window.h"
#include "vcl/internal/menu_bar.h"
#include "vcl/internal/qt_font.h"
#include "vcl/layout_loader.h"
#include "vcl/layout_reader.h"

#include <QFile>
#include <QMenuBar>

// The window is made before the colour, menu and client size members get their first values, so
// its constructor must not read them through the form.
TForm::TForm(TComponent *owner) : TComponent(owner), window_(new FormWindow(*this)) { }

TForm::~TForm()
{
    // Components (and the widgets they hold) go while the window still exists.
    qDeleteAll(findChildren<TComponent *>(Qt::FindDirectChildrenOnly));
    // The base class would delete remaining children only after this destructor body, when the
    // window is already gone; hence the explicit deletion above.
    delete window_;
}

void TForm::Construct()
{
    // className() gives the class of the finished object. Inside the TForm constructor it would
    // still name TForm, so this cannot move there.
    const QString resource = QStringLiteral(":/layouts/") + QString::fromLatin1(metaObject()->className());
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        throw ELayoutError(u"No layout for the form class "
                           + QString::fromLatin1(metaObject()->className()).toStdU16String());
    loadLayout(*this, file.readAll().toStdString(), file.fileName().toStdString());
    // Raised last, so that the handler finds the components the layout created.
    OnCreate(this);
}

String TForm::Caption() const { return window_->windowTitle().toStdU16String(); }
void TForm::SetCaption(const String &caption) { window_->setWindowTitle(QString::fromStdU16String(caption)); }
int TForm::Left() const { return window_->frameGeometry().x(); }
int TForm::Top() const { return window_->frameGeometry().y(); }
void TForm::SetLeft(int left) { window_->move(left, Top()); }
void TForm::SetTop(int top) { window_->move(Left(), top); }
int TForm::Width() const { return window_->frameGeometry().width(); }
int TForm::Height() const { return window_->frameGeometry().height(); }

// Before the window is shown the designed width is the answer; afterwards the real one, which
// maximising may have changed.
int TForm::ClientWidth() const { return window_->isVisible() ? window_->clientArea()->width() : client_width_; }

int TForm::ClientHeight() const { return window_->isVisible() ? window_->clientArea()->height() : client_height_; }

void TForm::SetClientWidth(int width)
{
    // Each setter applies at once with the other dimension as it stands, which is 0 until it is
    // first set.
    client_width_ = width;
    applyClientSize();
}

void TForm::SetClientHeight(int height)
{
    client_height_ = height;
    applyClientSize();
}

// The window's size is the client size plus the menu bar, so the menu bar
// must be attached before the client size is applied.
void TForm::applyClientSize()
{
    // A menu bar is not visible while its window is hidden, so menu_ is tested as well. A client
    // area of 400 by 300 under a bar 20 high needs a window of 400 by 320.
    const int menu_height = window_->menuBar()->isVisible() || menu_ ? window_->menuBar()->sizeHint().height() : 0;
    window_->setDesignedSize(QSize(client_width_, client_height_ + menu_height));
    window_->clientArea()->resize(client_width_, client_height_);
}

void TForm::SetBorderStyle(TFormBorderStyle style)
{
    border_style_ = style;
    window_->setFixedBorder(style == TFormBorderStyle::bsSingle);
}

void TForm::SetColor(TColor color)
{
    color_ = color;
    // Works on a copy of the palette and puts it back, so the other colour roles keep their
    // values.
    QPalette palette = window_->clientArea()->palette();
    palette.setColor(QPalette::Window, toQColor(color));
    window_->clientArea()->setPalette(palette);
}

void TForm::SetMenu(TMainMenu *menu)
{
    // Stored before applyClientSize(), which reads it to decide whether to add the bar's height. A
    // null menu leaves the bar empty.
    menu_ = menu;
    window_->menuBar()->clear();
    if (menu_)
        fillMenuBar(*window_->menuBar(), *menu_);
    applyClientSize();
}

TWindowState TForm::WindowState() const
{
    // The states are bits that can be set together: a maximised window that was then minimised may
    // carry both, and counts as minimised because that is tested first.
    const Qt::WindowStates state = window_->windowState();
    if (state & Qt::WindowMinimized)
        return TWindowState::wsMinimized;
    if (state & Qt::WindowMaximized)
        return TWindowState::wsMaximized;
    return TWindowState::wsNormal;
}

void TForm::SetWindowState(TWindowState state)
{
    switch (state) {
    case TWindowState::wsNormal: window_->setWindowState(Qt::WindowNoState); break;
    case TWindowState::wsMinimized: window_->setWindowState(Qt::WindowMinimized); break;
    case TWindowState::wsMaximized:
        // The designed size may be larger than the screen.
        window_->setMinimumSize(0, 0);
        window_->setWindowState(Qt::WindowMaximized);
        break;
    }
}

void TForm::Show()
{
    window_->show();
    // Comes after show(), since a hidden window cannot be made active.
    window_->activateWindow();
}

bool TForm::Visible() const { return window_->isVisible(); }
void TForm::Close() { window_->close(); }
