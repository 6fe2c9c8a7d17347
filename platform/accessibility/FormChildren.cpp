/*
 * Keeps numbered slots for a form's controls and answers questions by converting between slot
 * numbers and places among the shown ones. The slot vector, the shown index and the control map
 * share one numbering, so they must change together. Questions about places first take in new
 * controls; a control's accessible object empties its slot when destroyed, and enough empty slots
 * lead to a renumbering. A control's group follows from its slot number alone, so a renumbering
 * can move it to another group.
 */
#include "platform/accessibility/FormChildren.h"

#include "platform/accessibility/AccessibleOf.h"
#include "platform/accessibility/ControlAccessible.h"
#include "platform/accessibility/GroupAccessible.h"
#include "platform/controls/PeerOf.h"
#include "platform/forms/Form.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>

FormChildren::FormChildren(const TForm& form, QAccessibleInterface* frame) : form_(form), frame_(frame)
{
    qApp->installEventFilter(this);
}

FormChildren::~FormChildren()
{
    for (const QAccessible::Id id : groups_)
        QAccessible::deleteAccessibleInterface(id);
}

int FormChildren::Count()
{
    TakeNew();
    if (!form_.Showing())
        return 0;
    if (!Grouped())
        return shown_.Total();
    return ShownGroupsBefore(Groups());
}

QAccessibleInterface* FormChildren::At(int index)
{
    if (index < 0 || index >= Count())
        return nullptr;
    if (!Grouped())
        return slots_[static_cast<std::size_t>(shown_.Find(index))].iface;
    // Groups with nothing shown don't use up the index, since && then skips the decrement. With
    // shown controls in groups 0 and 2 only, index 1 counts down at group 0, passes over group 1
    // and returns group 2.
    for (int group = 0; group < Groups(); ++group)
        if (ShownIn(group) > 0 && index-- == 0)
            return Group(group);
    return nullptr;
}

int FormChildren::IndexOf(const QAccessibleInterface* child)
{
    TakeNew();
    if (const auto* control = dynamic_cast<const ControlAccessible*>(child))
        return Grouped() ? -1 : IndexOfControl(control->Control());
    const auto* group = dynamic_cast<const GroupAccessible*>(child);
    if (!group || !group->In(this) || !Grouped() || ShownIn(group->Group()) == 0)
        return -1;
    return ShownGroupsBefore(group->Group());
}

int FormChildren::IndexOfControl(const TControl* control)
{
    TakeNew();
    const auto it = slotOf_.find(control);
    if (!form_.Showing() || it == slotOf_.end() || !shown_.Shown(it->second))
        return -1;
    // Slot 2500 stands in group 2, whose first slot is 2048, so the shown controls before slot
    // 2048 are subtracted.
    const int first = Grouped() ? it->second / kControlsPerGroup * kControlsPerGroup : 0;
    return shown_.Before(it->second) - shown_.Before(first);
}

QAccessibleInterface* FormChildren::ParentOf(const TControl* control)
{
    TakeNew();
    const auto it = slotOf_.find(control);
    return Grouped() && it != slotOf_.end() ? Group(it->second / kControlsPerGroup) : frame_;
}

int FormChildren::CountIn(int group)
{
    TakeNew();
    // A filler stays registered when Compact lowers the number of slots, so its number can lie
    // past the last group.
    return Grouped() && group < Groups() ? ShownIn(group) : 0;
}

QAccessibleInterface* FormChildren::AtIn(int group, int index)
{
    if (index < 0 || index >= CountIn(group))
        return nullptr;
    return slots_[static_cast<std::size_t>(shown_.Find(shown_.Before(group * kControlsPerGroup) + index))].iface;
}

QAccessibleInterface* FormChildren::ControlAt(int x, int y)
{
    if (!form_.Peer())
        return nullptr;
    const QPointF point = form_.Peer()->mapFromGlobal(QPoint(x, y));
    // Later controls stand on top, so the search runs backwards; the first hit decides, even when
    // it is not a shown control of the list.
    for (int i = form_.ControlCount() - 1; i >= 0; --i)
        if (form_.Controls(i)->WindowedControlAt(point)) {
            const auto* control = dynamic_cast<const TWinControl*>(form_.Controls(i));
            return IndexOfControl(control) >= 0 ? AccessibleOf(control) : nullptr;
        }
    return nullptr;
}

bool FormChildren::Grouped() const
{
    return form_.Showing() && shown_.Total() > kMostUngroupedControls;
}

int FormChildren::ShownIn(int group) const
{
    // The last group may be partly filled: with 2500 slots, group 2 covers slots 2048 to 2499.
    const int first = group * kControlsPerGroup;
    return shown_.Before(std::min(first + kControlsPerGroup, shown_.Size())) - shown_.Before(first);
}

int FormChildren::ShownGroupsBefore(int group) const
{
    int count = 0;
    for (int before = 0; before < group; ++before)
        count += ShownIn(before) > 0 ? 1 : 0;
    return count;
}

GroupAccessible* FormChildren::Group(int group)
{
    // Fills up to the number asked for, so that a filler's position in groups_ equals its group
    // number.
    while (static_cast<int>(groups_.size()) <= group)
        groups_.push_back(QAccessible::registerAccessibleInterface(
            new GroupAccessible(weak_from_this(), static_cast<int>(groups_.size()))));
    return static_cast<GroupAccessible*>(QAccessible::accessibleInterface(groups_[static_cast<std::size_t>(group)]));
}

void FormChildren::TakeNew()
{
    if (!form_.Showing())
        return;
    const int count = form_.ControlCount();
    int first = count;
    // Stops at the last control already known, so a call with nothing new costs one lookup. The
    // loop below then runs forward, which keeps the slots in stacking order.
    while (first > 0 && slotOf_.find(form_.Controls(first - 1)) == slotOf_.end())
        --first;
    for (int i = first; i < count; ++i)
        Take(form_.Controls(i));
}

void FormChildren::Take(TControl* control)
{
    auto* windowed = dynamic_cast<TWinControl*>(control);
    if (!windowed || !windowed->Peer())
        return;
    auto* iface = dynamic_cast<ControlAccessible*>(QAccessible::queryAccessibleInterface(windowed->Peer()));
    if (!iface)
        return;
    iface->JoinList(shared_from_this());
    slotOf_.emplace(control, static_cast<int>(slots_.size()));
    slots_.push_back({control, iface});
    shown_.Append(control->Visible());
}

void FormChildren::Gone(const TControl* control)
{
    const auto it = slotOf_.find(control);
    if (it == slotOf_.end())
        return;
    shown_.Set(it->second, false);
    // The slot stays, emptied, so that the numbers of later slots hold until Compact.
    slots_[static_cast<std::size_t>(it->second)] = {nullptr, nullptr};
    slotOf_.erase(it);
    ++gone_;
    Compact();
}

void FormChildren::Compact()
{
    // With 64 gone, 128 slots are compacted but 200 are not yet, so the cost of a rebuild is
    // spread over many removals.
    if (gone_ < 64 || gone_ * 2 < static_cast<int>(slots_.size()))
        return;
    std::vector<Slot> kept;
    kept.reserve(slots_.size() - static_cast<std::size_t>(gone_));
    // The flags are read under the old numbers, before shown_ is cleared and filled again under
    // the new ones.
    std::vector<bool> shown;
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].control) {
            kept.push_back(slots_[i]);
            shown.push_back(shown_.Shown(static_cast<int>(i)));
        }
    slots_ = std::move(kept);
    shown_.Clear();
    slotOf_.clear();
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        shown_.Append(shown[i]);
        slotOf_.emplace(slots_[i].control, static_cast<int>(i));
    }
    gone_ = 0;
}

bool FormChildren::eventFilter(QObject* watched, QEvent* event)
{
    // Qt tells a widget that setVisible showed or hid it so, through the application's filters.
    if ((event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) && !slotOf_.empty()
        && watched->isWidgetType())
        if (const TWinControl* control = ControlOfPeer(watched))
            if (const auto it = slotOf_.find(control); it != slotOf_.end())
                shown_.Set(it->second, control->Visible());
    return false;
}
