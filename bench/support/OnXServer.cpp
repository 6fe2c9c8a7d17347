/*
 * Keeps Qt and the X server in step, so that a measured command includes the painting it causes.
 * Showing a widget and moving the pointer both end in Settle, which alternates between Qt's event
 * queue and a round trip to the server.
 */
#include "bench/support/OnXServer.h"

#include <QCoreApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>

namespace bench {
namespace {

xcb_connection_t* Connection()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// A few settles a few milliseconds apart: the pointer's move reaches Qt as an event of the server.
void SettlePointer()
{
    for (int i = 0; i < 5; ++i) {
        Settle();
        QThread::msleep(5);
    }
}

} // namespace

void Settle()
{
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        // The server handles a connection's requests in order, so this reply comes after all
        // earlier ones are done; the focus itself is thrown away. Without an X11 connection only
        // Qt's events run.
        if (xcb_connection_t* c = Connection())
            std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }
}

void ShowAndWait(QWidget* widget)
{
    widget->show();
    QElapsedTimer waited;
    waited.start();
    // The window handle is null until the native window exists. After five seconds the wait ends
    // without an error.
    while (!(widget->windowHandle() && widget->windowHandle()->isExposed()) && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    Settle();
}

void PointAt(QWidget* window, QPoint at)
{
    QCursor::setPos(window->mapToGlobal(at));
    SettlePointer();
}

void PointAway()
{
    QCursor::setPos(1200, 1000);
    SettlePointer();
}

} // namespace bench
