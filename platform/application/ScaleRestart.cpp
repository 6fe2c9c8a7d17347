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
    const double fits = ScaleThatFits(QSize(form->ClientWidth(), form->ClientHeight()), scale,
        ScreenPixels(*screen));
    if (fits == scale)
        return;
    char says[200];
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
