#include "platform/accessibility/FormAccessible.h"

#include "platform/accessibility/AccessibleOf.h"
#include "platform/accessibility/ControlAccessible.h"
#include "platform/accessibility/FormChildren.h"
#include "platform/controls/PeerOf.h"
#include "platform/core/Text.h"
#include "platform/forms/Form.h"

QString FormAccessible::text(QAccessible::Text t) const
{
    // Named by the form's caption, shown or not: Qt 6.11 names a window by its title only once
    // the window is shown.
    if (const TForm* form = Form(); form && t == QAccessible::Name)
        return FromWindows1252(form->Caption());
    return QAccessibleWidget::text(t);
}

int FormAccessible::childCount() const
{
    return List() ? List()->Count() : 0;
}

QAccessibleInterface* FormAccessible::child(int index) const
{
    return List() ? List()->At(index) : nullptr;
}

int FormAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    return List() ? List()->IndexOf(child) : -1;
}

QAccessibleInterface* FormAccessible::childAt(int x, int y) const
{
    // The topmost windowed control under the point, or the group that holds it.
    QAccessibleInterface* control = List() ? List()->ControlAt(x, y) : nullptr;
    if (!control)
        return nullptr;
    QAccessibleInterface* holder = List()->ParentOf(static_cast<ControlAccessible*>(control)->Control());
    return holder == this ? control : holder;
}

QAccessibleInterface* FormAccessible::ParentOf(const TControl* control) const
{
    return List() ? List()->ParentOf(control) : const_cast<FormAccessible*>(this);
}

QAccessibleInterface* FormAccessible::focusChild() const
{
    const TForm* form = Form();
    return form ? AccessibleOf(form->ActiveControl()) : nullptr;
}

QAccessible::State FormAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    // The focus is on the form's control, not on the window that routes the keys to it.
    if (const TForm* form = Form(); form && form->ActiveControl())
        state.focused = false;
    return state;
}

TForm* FormAccessible::Form() const
{
    return dynamic_cast<TForm*>(ControlOfPeer(object()));
}

FormChildren* FormAccessible::List() const
{
    if (!list_)
        if (const TForm* form = Form())
            list_ = std::make_shared<FormChildren>(*form, const_cast<FormAccessible*>(this));
    return list_.get();
}
