#include "platform/accessibility/QuietShowHideFilter.h"

#include "platform/accessibility/MessageBoxAccessible.h"
#include "platform/controls/ChildLayers.h"
#include "platform/controls/PeerOf.h"
#include "platform/forms/Form.h"

#include <QAccessible>

namespace {

// Whether the event is one that the filter keeps from the reader: a show, hide or rename of a
// layer, or of a windowed control other than a form that does not hold the focus.
bool KeptFromReader(const QAccessibleEvent& event)
{
    switch (event.type()) {
    case QAccessible::NameChanged:
    case QAccessible::ObjectShow:
    case QAccessible::ObjectHide:
        break;
    default:
        return false;
    }
    if (ChildLayers::IsLayer(event.object()))
        return true;
    const TWinControl* control = ControlOfPeer(event.object());
    return control && !dynamic_cast<const TForm*>(control) && !control->Focused();
}

QAccessible::UpdateHandler& NextHandler()
{
    static QAccessible::UpdateHandler next = nullptr;
    return next;
}

void QuietShowHideFilter(QAccessibleEvent* event);

void HandOn(QAccessibleEvent* event)
{
    if (QAccessible::UpdateHandler next = NextHandler()) {
        next(event);
        return;
    }
    // Relies on Qt: installUpdateHandler, documented as internal, hands every event to the one
    // handler installed, and without one updateAccessibility takes Qt's own way to the
    // platform's bridge; checked on 6.4, 6.8, 6.11. Pinned by
    // AccessibilityTest.ShownHiddenOrRenamedIsHandedOnOnlyForTheFocusedControl and
    // EndToEnd.ScreenReader.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(&QuietShowHideFilter);
}

void QuietShowHideFilter(QAccessibleEvent* event)
{
    if (KeptFromReader(*event))
        return;
    TellMessageBoxNotYetActive(*event, &HandOn);
    HandOn(event);
}

} // namespace

void InstallQuietShowHideFilter()
{
    if (const QAccessible::UpdateHandler before = QAccessible::installUpdateHandler(&QuietShowHideFilter);
        before != &QuietShowHideFilter)
        NextHandler() = before;
}
