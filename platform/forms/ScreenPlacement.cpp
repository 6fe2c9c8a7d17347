#include "platform/forms/ScreenPlacement.h"

#include <QGuiApplication>
#include <QScreen>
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

qreal RatioOfScreenAt(QPoint designed)
{
    const QScreen* screen = ScreenAt(designed, QGuiApplication::primaryScreen());
    return screen ? screen->devicePixelRatio() : 1.0;
}
