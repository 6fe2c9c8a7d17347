#include "platform/application/ScaleRestart.h"

#include "platform/application/Application.h"
#include "platform/application/Ending.h"
#include "platform/forms/Form.h"
#include "platform/forms/ScreenScaling.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>
#include <cstdio>
#include <unistd.h>

#include <xcb/xcb.h>

namespace {

// The screen's size in device pixels. At a scale of thousands the screen's logical size is a
// few pixels, rounded: X11 says the real size.
QSize ScreenPixels(const QScreen& screen)
{
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>(); x11 && x11->connection()) {
        const xcb_setup_t* setup = xcb_get_setup(x11->connection());
        if (setup && xcb_setup_roots_length(setup) > 0) {
            const xcb_screen_t* root = xcb_setup_roots_iterator(setup).data;
            return {root->width_in_pixels, root->height_in_pixels};
        }
    }
    return screen.geometry().size() * screen.devicePixelRatio();
}

// The smallest screen on which the window fits at scale 1: ScaleThatFits places a window of up
// to twice its screen at 1 as any other.
QSize SmallestScreenFor(QSize window)
{
    return {(window.width() + 1) / 2, (window.height() + 1) / 2};
}

} // namespace

void TakeOnlyAScaleThatIsANumber()
{
    if (qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR"))
        return;
    bool number = false;
    const double scale = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&number);
    if (!number || !std::isfinite(scale) || scale <= 0)
        qputenv("QT_SCALE_FACTOR", "1");
}

void StartAgainAtAScaleThatFits(char** originalArguments)
{
    const TForm* form = Application->MainForm();
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!form || !screen)
        return;
    const double scale = screen->devicePixelRatio();
    const QSize window(form->ClientWidth(), form->ClientHeight());
    const QSize pixels = ScreenPixels(*screen);
    const double fits = ScaleThatFits(window, scale, pixels);
    if (fits == scale)
        return;
    char says[200];
    const QSize needed = SmallestScreenFor(window);
    // Where no scale fits, the screen is too small; a window too large for the window system
    // at 1 is no design of ours.
    if (fits <= 0 && !pixels.isEmpty() && (pixels.width() < needed.width() || pixels.height() < needed.height()))
        std::snprintf(says, sizeof says,
            "der Bildschirm ist zu klein (%d × %d Pixel); das Programm braucht mindestens %d × %d Pixel.",
            pixels.width(), pixels.height(), needed.width(), needed.height());
    else
        std::snprintf(says, sizeof says, "die Skalierung %g ist zu groß für den Bildschirm.", scale);
    if (fits <= 0 || !qEnvironmentVariableIsEmpty("LETTRINO_SCALE_FITTED"))
        EndWithLine(says);
    bool number = false;
    double asked = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&number);
    if (!number)
        asked = 1;
    qputenv("QT_SCALE_FACTOR", QByteArray::number(asked * fits / scale, 'g', 17));
    qputenv("LETTRINO_SCALE_FITTED", "1");
    ::execv("/proc/self/exe", originalArguments);
    EndWithLine(says);
}
