#include "platform/forms/ScreenPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QEvent>
#include <QWidget>

#include <algorithm>

namespace {

// Along one axis: pulled back from the far edge first, then from the near one, which wins.
int PlaceAlong(int designed, int length, int start, int size)
{
    return std::max(start, std::min(designed, start + size - length));
}

// The screen under the designed place, or the one given where no screen is there.
QScreen* ScreenAt(QPoint designed, QScreen* otherwise)
{
    QScreen* screen = QGuiApplication::screenAt(designed);
    return screen ? screen : otherwise;
}

// Fits the window once more when the window manager's frame around it becomes known: its first
// paint may come before the frame does on a busy machine, and the frame's size is what must fit.
class FitWhenFramed final : public QObject {
public:
    FitWhenFramed(QWidget& window, QPoint designed) : QObject(&window), window_(window), designed_(designed)
    {
        setObjectName(QStringLiteral("fitWhenFramed"));
        window.installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if ((type == QEvent::Move || type == QEvent::Resize || type == QEvent::Expose || type == QEvent::Paint)
            && window_.frameGeometry() != window_.geometry()) {
            window_.removeEventFilter(this);
            deleteLater();
            FitOnScreen(window_, designed_);
        }
        return false;
    }

private:
    QWidget& window_;
    QPoint designed_;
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
    const QPoint place = PlaceOnScreen(designed, window.frameGeometry().size(), screen->availableGeometry());
    if (place != window.pos())
        window.move(place);
}

void FitOnScreenOnceFramed(QWidget& window, QPoint designed)
{
    FitOnScreen(window, designed);
    if (window.frameGeometry() == window.geometry() && !window.findChild<QObject*>(QStringLiteral("fitWhenFramed"), Qt::FindDirectChildrenOnly))
        new FitWhenFramed(window, designed);
}

qreal RatioOfScreenAt(QPoint designed)
{
    const QScreen* screen = ScreenAt(designed, QGuiApplication::primaryScreen());
    return screen ? screen->devicePixelRatio() : 1.0;
}
