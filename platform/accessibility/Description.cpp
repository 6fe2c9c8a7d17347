#include "platform/accessibility/Description.h"

#include "platform/accessibility/Listening.h"
#include "platform/controls/WinControl.h"

#include <QAccessible>
#include <QWidget>

#include <optional>
#include <string>
#include <utility>

namespace {

AccessibleDescriber& TheDescriber()
{
    static AccessibleDescriber describer;
    return describer;
}

// Tells assistive technology that the control's description changed, in a way that no reader
// says. Qt's bridge sends a description change with the new text from 6.8 on, and a reader says
// such a change of the focused control; so the focused control's focus is told again instead: a
// reader reads the control anew as the focus comes to it, and says nothing where the focus was
// there already (Orca 48 and 51). Before 6.8 the change comes without its text, so no reader can
// say it, and a reader drops what it had read.
void TellChangedUnsaid(TWinControl& control)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    if (control.Focused()) {
        QAccessibleEvent event(control.Peer(), QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
        return;
    }
#endif
    // Relies on Qt: before 6.8 its AT-SPI bridge sends a description change without the new
    // text; checked on 6.4. Pinned by EndToEnd.Orca.
    QAccessibleEvent event(control.Peer(), QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
}

// Runs the change. Where assistive technology listens and the control has a peer before and
// after it, gives the control's description before and after the change; else nothing, and asks
// nothing.
std::optional<std::pair<std::string, std::string>> DescribedAround(TWinControl& control, const std::function<void()>& change)
{
    if (!Listening() || !Describer() || !control.Peer()) {
        change();
        return std::nullopt;
    }
    std::string before = Describer()(control);
    change();
    if (!control.Peer())
        return std::nullopt;
    return std::pair{std::move(before), Describer()(control)};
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
    if (const auto described = DescribedAround(control, change); described && described->first != described->second) {
        QAccessibleEvent event(control.Peer(), QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void ChangeAnnounced(TWinControl& control, const std::function<void()>& change)
{
    if (const auto described = DescribedAround(control, change)) {
        if (described->first != described->second)
            TellChangedUnsaid(control);
        Announce(control, described->second);
    }
}
