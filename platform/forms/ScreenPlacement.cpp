#include "platform/forms/ScreenPlacement.h"

#include <QBasicTimer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QTimerEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {

// Along one axis: pulled back from the far edge first, then from the near one, which wins.
int PlaceAlong(int designed, int length, int start, int size)
{
    return std::max(start, std::min(designed, start + size - length));
}

// Whether the window manager has put its frame around the window.
bool Framed(const QWidget& window)
{
    const QWindow* handle = window.windowHandle();
    return handle && !handle->frameMargins().isNull();
}

// The screen under the designed place, or the one given where no screen is there.
QScreen* ScreenAt(QPoint designed, QScreen* otherwise)
{
    QScreen* screen = QGuiApplication::screenAt(designed);
    return screen ? screen : otherwise;
}

// How long after its first paint a window is watched for the window manager's frame.
constexpr int kLongestWaitForFrameMs = 10000;
constexpr int kFrameLookEveryMs = 50;

// Fits the window once more when the window manager's frame around it becomes known: its first
// paint may come before the frame does on a busy machine, and the frame's size is what must fit.
// The frame is looked for, not waited for as an event: a window manager that frames the window
// where it stands sends no event of the window's own, and Qt hears of the frame only as a
// property of the window.
class FitWhenFramed final : public QObject {
public:
    FitWhenFramed(QWidget& window, QPoint designed) : QObject(&window), window_(window), designed_(designed)
    {
        setObjectName(QStringLiteral("fitWhenFramed"));
        waited_.start();
        timer_.start(kFrameLookEveryMs, this);
    }

protected:
    void timerEvent(QTimerEvent* event) override
    {
        if (event->timerId() != timer_.timerId())
            return;
        const bool framed = Framed(window_);
        if (!framed && waited_.elapsed() < kLongestWaitForFrameMs)
            return;
        timer_.stop();
        deleteLater();
        if (framed)
            FitOnScreen(window_, designed_);
    }

private:
    QWidget& window_;
    QPoint designed_;
    QElapsedTimer waited_;
    QBasicTimer timer_;
};

} // namespace

QPoint PlaceOnScreen(QPoint designed, QSize frame, const QRect& available)
{
    if (!available.isValid())
        return designed;
    return {PlaceAlong(designed.x(), frame.width(), available.x(), available.width()),
        PlaceAlong(designed.y(), frame.height(), available.y(), available.height())};
}

void FitOnScreen(QWidget& window, QPoint designed)
{
    const QScreen* screen = ScreenAt(designed, window.screen());
    if (!screen)
        return;
    // Once framed, the frame is read from the window system itself: the widget's own account of
    // it is brought up to date only when the window moves.
    QWindow* handle = window.windowHandle();
    if (!Framed(window) || !handle) {
        const QPoint place = PlaceOnScreen(designed, window.frameGeometry().size(), screen->availableGeometry());
        if (place != window.pos())
            window.move(place);
        return;
    }
    const QMargins frame = handle->frameMargins();
    const QSize size = handle->size().grownBy(frame);
    const QPoint place = PlaceOnScreen(designed, size, screen->availableGeometry());
    if (place != handle->framePosition())
        handle->setFramePosition(place);
}

void FitOnScreenOnceFramed(QWidget& window, QPoint designed)
{
    FitOnScreen(window, designed);
    if (!Framed(window) && !window.findChild<QObject*>(QStringLiteral("fitWhenFramed"), Qt::FindDirectChildrenOnly))
        new FitWhenFramed(window, designed);
}

qreal RatioOfScreenAt(QPoint designed)
{
    const QScreen* screen = ScreenAt(designed, QGuiApplication::primaryScreen());
    return screen ? screen->devicePixelRatio() : 1.0;
}
