/*
 * Finds a control's form by climbing its parents, and its accessible object by asking Qt about its
 * peer.
 */
#include "platform/accessibility/AccessibleOf.h"

#include "platform/forms/Form.h"

#include <QAccessible>
#include <QWidget>

TForm* FormOf(const TWinControl& control)
{
    // The climb starts above the control, so a form without a parent gets null.
    for (TWinControl* c = control.Parent(); c; c = c->Parent())
        if (auto* form = dynamic_cast<TForm*>(c))
            return form;
    return nullptr;
}

QAccessibleInterface* AccessibleOf(const TWinControl* control)
{
    return control && control->Peer() ? QAccessible::queryAccessibleInterface(control->Peer()) : nullptr;
}
