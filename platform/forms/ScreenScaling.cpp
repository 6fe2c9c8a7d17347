#include "platform/forms/ScreenScaling.h"

#include "platform/forms/Form.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace {

int Scale(int value, int numerator, int denominator)
{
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
    for (int i = 0; i < form.ControlCount(); ++i)
        form.Controls(i)->ParentResized();
}
