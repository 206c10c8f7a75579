#include "vcl/internal/task_bar_name.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

void setTaskBarName(QWidget &window, const QString &name)
{
    window.setWindowIconText(name);
    // Qt writes only the UTF-8 form; the old one is Latin-1. (The offscreen
    // platform answers as X11 too, but without a connection.)
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection || QGuiApplication::platformName() != u"xcb" || !window.testAttribute(Qt::WA_WState_Created))
        return;
    const QByteArray latin1 = name.toLatin1();
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window.winId()), XCB_ATOM_WM_ICON_NAME,
                        XCB_ATOM_STRING, 8, uint32_t(latin1.size()), latin1.constData());
    xcb_flush(connection);
}
