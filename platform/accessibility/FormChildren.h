#pragma once
// The windowed controls of a form that assistive technology sees, in stacking order: each that
// has a peer, while it is visible. A screen reader asks for thousands of tiles by their places,
// and for the place of each, so the list is kept as controls come and go, not made anew for
// each question, and each answer takes logarithmic time.
//
// It learns of a control coming when it is next asked: a control joins the end of its parent's
// list and gets its peer then, or all of them do when the form is first shown, so the new ones
// are those after the last it knows. It learns of a peer going from the peer's accessible object,
// which Qt deletes with the peer, and of a peer shown or hidden from Qt's events.
//
// While they are no more than kMostUngroupedControls, they are the window's own children.
// Beyond, they stand in groups of kControlsPerGroup by the order they came in, each group an
// unnamed filler that is the window's child while it holds one shown: a screen reader goes
// through all of a window's children each time it presents the window, and Orca 43 each time the
// focus moves within it (counting the window's dialogs for the braille line), three questions
// over the bus a child, so that ten thousand tiles held it and the program for half a minute
// after each Tab or return of the window, as when a progress box had stood over it. A group's own
// children are asked for only by place, each in logarithmic time, so groups can be large and the
// window's children few. Fillers say nothing: what is heard of each control stays the same.

#include "platform/accessibility/ShownControlIndex.h"

#include <QAccessible>
#include <QObject>

#include <memory>
#include <unordered_map>
#include <vector>

class GroupAccessible;
class TControl;
class TForm;

// The most shown controls that are a window's own children, before they stand in groups.
inline constexpr int kMostUngroupedControls = 256;
// How many controls, shown or not, by the order they came in, stand in one group.
inline constexpr int kControlsPerGroup = 1024;

class FormChildren final : public QObject, public std::enable_shared_from_this<FormChildren> {
public:
    FormChildren(const TForm& form, QAccessibleInterface* frame);
    ~FormChildren() override;
    FormChildren(const FormChildren&) = delete;
    FormChildren& operator=(const FormChildren&) = delete;

    // The window's own children: the controls, or the groups that hold one shown.
    int Count();
    QAccessibleInterface* At(int index);
    int IndexOf(const QAccessibleInterface* child);
    // The control's place among its parent's children, or -1; its parent, the window or a group.
    int IndexOfControl(const TControl* control);
    QAccessibleInterface* ParentOf(const TControl* control);

    // A group's children: the shown controls among its slots.
    int CountIn(int group);
    QAccessibleInterface* AtIn(int group, int index);
    // The topmost control under the point on the screen, as the mouse finds it, if it is shown.
    QAccessibleInterface* ControlAt(int x, int y);
    bool Grouped() const;
    QAccessibleInterface* Frame() const { return frame_; }
    const TForm& Form() const { return form_; }

    // The peer of a control in the list is going.
    void Gone(const TControl* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Slot {
        const TControl* control;
        QAccessibleInterface* iface;
    };
    void TakeNew();
    void Take(TControl* control);
    // Drops the slots of the controls gone, once they are as many as those left.
    void Compact();
    int Groups() const { return (shown_.Size() + kControlsPerGroup - 1) / kControlsPerGroup; }
    int ShownIn(int group) const;
    // How many of the groups before the one given hold a shown control: the window's children.
    int ShownGroupsBefore(int group) const;
    GroupAccessible* Group(int group);

    const TForm& form_;
    QAccessibleInterface* frame_;
    std::vector<Slot> slots_;
    ShownControlIndex shown_;
    std::unordered_map<const TControl*, int> slotOf_;
    int gone_ = 0;
    // Made as a screen reader first meets them; registered with Qt's cache, which gives them
    // their place on the bus, until the list goes.
    std::vector<QAccessible::Id> groups_;
};
