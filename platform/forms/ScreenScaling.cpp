/*
 * Rescales a form in two dependent steps, and separately picks a scale at which a window fits its
 * screen. The form's font is changed first, because the layout step measures that very font and
 * takes its ratio from the result. Sizes and positions of the form go through one rounding helper,
 * while the window scale is computed from its arguments alone and touches no form.
 */
#include "platform/forms/ScreenScaling.h"

#include "platform/forms/Form.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {

int Scale(int value, int numerator, int denominator)
{
    // Working in double avoids int overflow in the product and rounds only once: 13 * 120 / 96 is
    // 16.25 and gives 16. Negative values keep their sign.
    return static_cast<int>(std::lround(static_cast<double>(value) * numerator / denominator));
}

} // namespace

int MeasureTextHeight(const TFont& font)
{
    return QFontMetrics(font.ToQFont()).height();
}

void ScaleFormToScreen(TForm& form)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int designDpi = form.PixelsPerInch();
    // With no screen the design value stands in, so the font step is skipped.
    const int dpi = screen ? static_cast<int>(std::lround(screen->logicalDotsPerInch())) : designDpi;
    if (dpi != designDpi) {
        form.Font().SetHeight(Scale(form.Font().Height(), dpi, designDpi));
        form.SetPixelsPerInch(dpi);
    }
    const int measured = MeasureTextHeight(form.Font());
    const int designed = form.TextHeight();
    if (measured == designed || measured <= 0)
        return;
    form.SetTextHeight(measured);
    form.SetClientWidth(Scale(form.ClientWidth(), measured, designed));
    form.SetClientHeight(Scale(form.ClientHeight(), measured, designed));
    for (int i = 0; i < form.ControlCount(); ++i) {
        TControl* c = form.Controls(i);
        c->SetBounds(Scale(c->Left(), measured, designed), Scale(c->Top(), measured, designed),
            Scale(c->Width(), measured, designed), Scale(c->Height(), measured, designed));
        if (!c->ParentFont())
            c->Font().SetHeight(Scale(c->Font().Height(), measured, designed));
    }
    // A second loop, so that no control reacts while its siblings still have their old bounds.
    for (int i = 0; i < form.ControlCount(); ++i)
        form.Controls(i)->ParentResized();
}

double ScaleThatFits(QSize window, double scale, QSize screenPixels)
{
    if (!std::isfinite(scale) || scale <= 0)
        scale = 1;
    if (window.width() <= 0 || window.height() <= 0)
        return scale;
    const auto tooLarge = [&](double s) {
        const double width = window.width() * s, height = window.height() * s;
        // An 800x600 window on a 1920x1080 screen passes at 3.5 (2800x2100) but not at 4, as 2400
        // exceeds 2160.
        const bool beyondScreen = screenPixels.width() > 0 && screenPixels.height() > 0
            && (width > 2.0 * screenPixels.width() || height > 2.0 * screenPixels.height());
        return beyondScreen || width > kLargestWindow || height > kLargestWindow;
    };
    if (!tooLarge(scale))
        return scale;
    if (tooLarge(1))
        return 0;
    double fits = std::min(static_cast<double>(kLargestWindow) / window.width(),
        static_cast<double>(kLargestWindow) / window.height());
    if (screenPixels.width() > 0 && screenPixels.height() > 0)
        fits = std::min({fits, static_cast<double>(screenPixels.width()) / window.width(),
            static_cast<double>(screenPixels.height()) / window.height()});
    // For 800x600 on 1920x1080 the height decides: 1080 / 600 is 1.8, rounded down to 1.75.
    return std::max(1.0, std::floor(fits * 4) / 4);
}
