#include "platform/accessibility/Description.h"

#include "platform/accessibility/Listening.h"
#include "platform/controls/WinControl.h"

#include <QAccessible>
#include <QWidget>

#include <utility>

namespace {

AccessibleDescriber& TheDescriber()
{
    static AccessibleDescriber describer;
    return describer;
}

} // namespace

const AccessibleDescriber& Describer()
{
    return TheDescriber();
}

void SetAccessibleDescriber(AccessibleDescriber describer)
{
    TheDescriber() = std::move(describer);
}

void ChangeDescribed(TWinControl& control, const std::function<void()>& change)
{
    if (!Listening() || !Describer() || !control.Peer()) {
        change();
        return;
    }
    const std::string before = Describer()(control);
    change();
    if (control.Peer() && Describer()(control) != before) {
        QAccessibleEvent event(control.Peer(), QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
    }
}
