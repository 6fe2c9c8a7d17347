/*
 * Answers for one group of a form's controls by passing questions on to the form's list with the
 * group's number, keeping no children itself. The list is held weakly, so the methods that need it
 * check isValid first and give an empty answer once the list or the form's peer is gone.
 */
#include "platform/accessibility/GroupAccessible.h"

#include "platform/accessibility/ControlAccessible.h"
#include "platform/accessibility/FormChildren.h"
#include "platform/forms/Form.h"

bool GroupAccessible::isValid() const
{
    return List() && List()->Form().Peer();
}

QWindow* GroupAccessible::window() const
{
    return isValid() ? List()->Frame()->window() : nullptr;
}

QAccessibleInterface* GroupAccessible::parent() const
{
    return isValid() ? List()->Frame() : nullptr;
}

int GroupAccessible::childCount() const
{
    return isValid() ? List()->CountIn(group_) : 0;
}

QAccessibleInterface* GroupAccessible::child(int index) const
{
    return isValid() ? List()->AtIn(group_, index) : nullptr;
}

int GroupAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    const auto* control = dynamic_cast<const ControlAccessible*>(child);
    // IndexOfControl counts within whichever group holds the control, so a control of another
    // group must be turned away first.
    if (!control || !isValid() || List()->ParentOf(control->Control()) != this)
        return -1;
    return List()->IndexOfControl(control->Control());
}

QAccessibleInterface* GroupAccessible::childAt(int x, int y) const
{
    QAccessibleInterface* control = isValid() ? List()->ControlAt(x, y) : nullptr;
    // ControlAt searches the whole form, so a hit in another group is dropped.
    return control && List()->ParentOf(static_cast<ControlAccessible*>(control)->Control()) == this ? control : nullptr;
}

QRect GroupAccessible::rect() const
{
    return isValid() ? List()->Frame()->rect() : QRect();
}

QAccessible::State GroupAccessible::state() const
{
    QAccessible::State state;
    state.invisible = !isValid() || childCount() == 0;
    return state;
}
