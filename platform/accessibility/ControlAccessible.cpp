/*
 * Ties a control's accessible object to its form's list of children: the object asks the form for
 * its parent, and reports its control gone when destroyed.
 */
#include "platform/accessibility/ControlAccessible.h"

#include "platform/accessibility/AccessibleOf.h"
#include "platform/accessibility/FormAccessible.h"
#include "platform/accessibility/FormChildren.h"
#include "platform/controls/PeerOf.h"
#include "platform/controls/WinControl.h"
#include "platform/forms/Form.h"

#include <QWidget>

ControlAccessible::ControlAccessible(QWidget* widget, QAccessible::Role role)
    : QAccessibleWidget(widget, role), control_(ControlOfPeer(widget))
{
}

ControlAccessible::~ControlAccessible()
{
    // The list may have gone first, hence the weak pointer; control_ serves there only as a lookup
    // key.
    if (const auto list = list_.lock())
        list->Gone(control_);
}

QAccessibleInterface* ControlAccessible::parent() const
{
    if (const TWinControl* control = ControlOfPeer(object()))
        if (auto* form = dynamic_cast<FormAccessible*>(AccessibleOf(FormOf(*control))))
            return form->ParentOf(control_);
    return QAccessibleWidget::parent();
}
