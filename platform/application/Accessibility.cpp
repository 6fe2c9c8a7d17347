#include "platform/application/Accessibility.h"

#include "platform/application/Application.h"
#include "platform/controls/Button.h"
#include "platform/controls/ChildLayers.h"
#include "platform/controls/PeerOf.h"
#include "platform/core/Text.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormFocus.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <bit>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {

AccessibleDescriber& Describer()
{
    static AccessibleDescriber describer;
    return describer;
}

// Whether assistive technology listens: Qt's platform says so at start, and tells each change
// to the activation observers, as when a screen reader comes or goes while the program runs.
class ListeningObserver final : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override { listening = active; }
    bool listening = false;
};

ListeningObserver& Listener()
{
    static ListeningObserver observer;
    return observer;
}

bool Listening()
{
    return Listener().listening || QAccessible::isActive();
}

// The form whose window a control stands in.
TForm* FormOf(const TWinControl& control)
{
    for (TWinControl* c = control.Parent(); c; c = c->Parent())
        if (auto* form = dynamic_cast<TForm*>(c))
            return form;
    return nullptr;
}

QAccessibleInterface* AccessibleOf(const TWinControl* control)
{
    return control && control->Peer() ? QAccessible::queryAccessibleInterface(control->Peer()) : nullptr;
}

// A caption as it reads: "&" marks the accelerator character and "&&" stands for "&".
QString Readable(const std::string& caption)
{
    QString text = FromWindows1252(caption);
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        out += text[i];
    }
    return out;
}

// Which of a row of slots are shown, counted in a Fenwick tree: how many are shown before a
// slot, and which slot is the shown one with k before it, each in time logarithmic in the row.
class ShownSlots {
public:
    int Size() const { return static_cast<int>(shown_.size()); }
    int Total() const { return total_; }
    bool Shown(int slot) const { return shown_[static_cast<std::size_t>(slot)]; }

    void Append(bool shown)
    {
        shown_.push_back(shown);
        tree_.push_back(0);
        // Node i (counted from 1) sums the slots (i - lowbit(i), i]: this one and those the
        // nodes beneath it sum.
        const int i = Size();
        tree_.back() = (shown ? 1 : 0) + Before(i - 1) - Before(i - (i & -i));
        total_ += shown ? 1 : 0;
    }
    void Set(int slot, bool shown)
    {
        if (Shown(slot) == shown)
            return;
        shown_[static_cast<std::size_t>(slot)] = shown;
        const int change = shown ? 1 : -1;
        total_ += change;
        for (int i = slot + 1; i <= Size(); i += i & -i)
            tree_[static_cast<std::size_t>(i - 1)] += change;
    }
    void Clear()
    {
        shown_.clear();
        tree_.clear();
        total_ = 0;
    }
    int Before(int slot) const
    {
        int sum = 0;
        for (int i = slot; i > 0; i -= i & -i)
            sum += tree_[static_cast<std::size_t>(i - 1)];
        return sum;
    }
    // The shown slot with k shown before it; k below Total().
    int Find(int k) const
    {
        int slot = 0;
        for (int step = static_cast<int>(std::bit_floor(static_cast<unsigned>(Size()))); step > 0; step >>= 1)
            if (slot + step <= Size() && tree_[static_cast<std::size_t>(slot + step - 1)] <= k) {
                slot += step;
                k -= tree_[static_cast<std::size_t>(slot - 1)];
            }
        return slot;
    }

private:
    std::vector<bool> shown_;
    std::vector<int> tree_;
    int total_ = 0;
};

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
// While they are no more than MostUngrouped, they are the window's own children. Beyond, they
// stand in groups of GroupSize by the order they came in, each group an unnamed filler that is
// the window's child while it holds one shown: a screen reader goes through all of a window's
// children each time it presents the window, and Orca 43 each time the focus moves within it
// (counting the window's dialogs for the braille line), three questions over the bus a child,
// so that ten thousand tiles held it and the program for half a minute after each Tab or return
// of the window, as when a progress box had stood over it. A group's own children are asked for
// only by place, each in logarithmic time, so groups can be large and the window's children
// few. Fillers say nothing: what is heard of each control stays the same.
class GroupAccessible;

class FormChildren final : public QObject, public std::enable_shared_from_this<FormChildren> {
public:
    static constexpr int MostUngrouped = 256;
    static constexpr int GroupSize = 1024;

    FormChildren(const TForm& form, QAccessibleInterface* frame) : form_(form), frame_(frame) { qApp->installEventFilter(this); }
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
    bool Grouped() const { return form_.Showing() && shown_.Total() > MostUngrouped; }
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
    int Groups() const { return (shown_.Size() + GroupSize - 1) / GroupSize; }
    int ShownIn(int group) const
    {
        const int first = group * GroupSize;
        return shown_.Before(std::min(first + GroupSize, shown_.Size())) - shown_.Before(first);
    }
    // How many of the groups before the one given hold a shown control: the window's children.
    int ShownGroupsBefore(int group) const
    {
        int count = 0;
        for (int before = 0; before < group; ++before)
            count += ShownIn(before) > 0 ? 1 : 0;
        return count;
    }
    GroupAccessible* Group(int group);

    const TForm& form_;
    QAccessibleInterface* frame_;
    std::vector<Slot> slots_;
    ShownSlots shown_;
    std::unordered_map<const TControl*, int> slotOf_;
    int gone_ = 0;
    // Made as a screen reader first meets them; registered with Qt's cache, which gives them
    // their place on the bus, until the list goes.
    std::vector<QAccessible::Id> groups_;
};

// A group of a form's controls, beneath the window: a filler without name or state of its own.
class GroupAccessible final : public QAccessibleInterface {
public:
    GroupAccessible(const std::weak_ptr<FormChildren>& list, int group) : list_(list), group_(group) {}

    bool isValid() const override { return List() && List()->Form().Peer(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return isValid() ? List()->Frame()->window() : nullptr; }
    QAccessibleInterface* parent() const override { return isValid() ? List()->Frame() : nullptr; }
    int childCount() const override { return isValid() ? List()->CountIn(group_) : 0; }
    QAccessibleInterface* child(int index) const override { return isValid() ? List()->AtIn(group_, index) : nullptr; }
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QString text(QAccessible::Text) const override { return {}; }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return isValid() ? List()->Frame()->rect() : QRect(); }
    QAccessible::Role role() const override { return QAccessible::Client; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = !isValid() || childCount() == 0;
        return state;
    }

    int Group() const { return group_; }
    bool In(const FormChildren* list) const { return List() == list; }

private:
    FormChildren* List() const { return list_.lock().get(); }

    std::weak_ptr<FormChildren> list_;
    int group_;
};

// The accessible object of a windowed control's peer: in its form's list of children from when
// assistive technology first sees it until the peer goes.
class ControlAccessible : public QAccessibleWidget {
public:
    ControlAccessible(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role), control_(ControlOfPeer(widget)) {}
    // Qt's cache deletes an accessible object as its object is destroyed: the peer is going.
    ~ControlAccessible() override
    {
        if (const auto list = list_.lock())
            list->Gone(control_);
    }
    ControlAccessible(const ControlAccessible&) = delete;
    ControlAccessible& operator=(const ControlAccessible&) = delete;

    const TControl* Control() const { return control_; }
    // The form or the group of it that holds the control, wherever the peer's widget hangs.
    QAccessibleInterface* parent() const override;
    void JoinList(const std::shared_ptr<FormChildren>& list) { list_ = list; }

private:
    const TControl* control_;
    std::weak_ptr<FormChildren> list_;
};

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
    const int first = Grouped() ? it->second / GroupSize * GroupSize : 0;
    return shown_.Before(it->second) - shown_.Before(first);
}

QAccessibleInterface* FormChildren::ParentOf(const TControl* control)
{
    TakeNew();
    const auto it = slotOf_.find(control);
    return Grouped() && it != slotOf_.end() ? Group(it->second / GroupSize) : frame_;
}

int FormChildren::CountIn(int group)
{
    TakeNew();
    return Grouped() && group < Groups() ? ShownIn(group) : 0;
}

QAccessibleInterface* FormChildren::AtIn(int group, int index)
{
    if (index < 0 || index >= CountIn(group))
        return nullptr;
    return slots_[static_cast<std::size_t>(shown_.Find(shown_.Before(group * GroupSize) + index))].iface;
}

QAccessibleInterface* FormChildren::ControlAt(int x, int y)
{
    if (!form_.Peer())
        return nullptr;
    const QPointF point = form_.Peer()->mapFromGlobal(QPoint(x, y));
    for (int i = form_.ControlCount() - 1; i >= 0; --i)
        if (form_.Controls(i)->WindowedControlAt(point)) {
            const auto* control = dynamic_cast<const TWinControl*>(form_.Controls(i));
            return IndexOfControl(control) >= 0 ? AccessibleOf(control) : nullptr;
        }
    return nullptr;
}

GroupAccessible* FormChildren::Group(int group)
{
    while (static_cast<int>(groups_.size()) <= group)
        groups_.push_back(QAccessible::registerAccessibleInterface(
            new GroupAccessible(weak_from_this(), static_cast<int>(groups_.size()))));
    return static_cast<GroupAccessible*>(QAccessible::accessibleInterface(groups_[static_cast<std::size_t>(group)]));
}

int GroupAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    const auto* control = dynamic_cast<const ControlAccessible*>(child);
    if (!control || !isValid() || List()->ParentOf(control->Control()) != this)
        return -1;
    return List()->IndexOfControl(control->Control());
}

QAccessibleInterface* GroupAccessible::childAt(int x, int y) const
{
    QAccessibleInterface* control = isValid() ? List()->ControlAt(x, y) : nullptr;
    return control && List()->ParentOf(static_cast<ControlAccessible*>(control)->Control()) == this ? control : nullptr;
}

void FormChildren::TakeNew()
{
    if (!form_.Showing())
        return;
    const int count = form_.ControlCount();
    int first = count;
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
    slots_[static_cast<std::size_t>(it->second)] = {nullptr, nullptr};
    slotOf_.erase(it);
    ++gone_;
    Compact();
}

void FormChildren::Compact()
{
    if (gone_ < 64 || gone_ * 2 < static_cast<int>(slots_.size()))
        return;
    std::vector<Slot> kept;
    kept.reserve(slots_.size() - static_cast<std::size_t>(gone_));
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

// A form's window: a frame holding the form's windowed controls, in stacking order.
class FormAccessible final : public QAccessibleWidget {
public:
    explicit FormAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Window) {}

    // Named by the form's caption, shown or not: Qt 6.11 names a window by its title only once
    // the window is shown.
    QString text(QAccessible::Text t) const override
    {
        if (const TForm* form = Form(); form && t == QAccessible::Name)
            return FromWindows1252(form->Caption());
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return List() ? List()->Count() : 0; }
    QAccessibleInterface* child(int index) const override { return List() ? List()->At(index) : nullptr; }
    int indexOfChild(const QAccessibleInterface* child) const override { return List() ? List()->IndexOf(child) : -1; }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // The topmost windowed control under the point, or the group that holds it.
        QAccessibleInterface* control = List() ? List()->ControlAt(x, y) : nullptr;
        if (!control)
            return nullptr;
        QAccessibleInterface* holder = List()->ParentOf(static_cast<ControlAccessible*>(control)->Control());
        return holder == this ? control : holder;
    }
    // The form or the group of it that holds the control.
    QAccessibleInterface* ParentOf(const TControl* control) const
    {
        return List() ? List()->ParentOf(control) : const_cast<FormAccessible*>(this);
    }
    QAccessibleInterface* focusChild() const override
    {
        const TForm* form = Form();
        return form ? AccessibleOf(form->ActiveControl()) : nullptr;
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        // The focus is on the form's control, not on the window that routes the keys to it.
        if (const TForm* form = Form(); form && form->ActiveControl())
            state.focused = false;
        return state;
    }

private:
    TForm* Form() const { return dynamic_cast<TForm*>(ControlOfPeer(object())); }
    // Made when assistive technology first asks for the children.
    FormChildren* List() const
    {
        if (!list_)
            if (const TForm* form = Form())
                list_ = std::make_shared<FormChildren>(*form, const_cast<FormAccessible*>(this));
        return list_.get();
    }

    mutable std::shared_ptr<FormChildren> list_;
};

QAccessibleInterface* ControlAccessible::parent() const
{
    if (const TWinControl* control = ControlOfPeer(object()))
        if (auto* form = dynamic_cast<FormAccessible*>(AccessibleOf(FormOf(*control))))
            return form->ParentOf(control_);
    return QAccessibleWidget::parent();
}

// A push button of ours. Its peer takes no focus and no input, so focus and the click come
// from the control.
class ButtonAccessible final : public ControlAccessible {
public:
    explicit ButtonAccessible(QWidget* widget) : ControlAccessible(widget, QAccessible::Button) {}

    QString text(QAccessible::Text t) const override
    {
        if (const TButton* button = Button(); button && t == QAccessible::Name)
            return Readable(button->Caption());
        if (const TButton* button = Button(); button && t == QAccessible::Description && Describer())
            return FromWindows1252(Describer()(*button));
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (const TButton* button = Button()) {
            state.focusable = button->CanFocus();
            state.focused = button->Focused();
            state.pressed = button->Pressed();
        }
        return state;
    }

    QStringList actionNames() const override
    {
        const TButton* button = Button();
        return button && button->Enabled() ? QStringList{pressAction()} : QStringList{};
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
    void doAction(const QString& action) override
    {
        if (action != pressAction())
            return;
        // After the caller has its answer: a click's handler may show a modal box, and the
        // screen reader that pressed must not wait for it to close.
        QMetaObject::invokeMethod(
            qApp,
            [peer = QPointer<QWidget>(widget())] {
                auto* button = dynamic_cast<TButton*>(ControlOfPeer(peer.data()));
                if (!button || !button->Enabled() || !button->Showing())
                    return;
                // While a modal box is open, no click reaches the windows it blocks.
                if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != peer->window())
                    return;
                button->Click();
            },
            Qt::QueuedConnection);
    }

private:
    const TButton* Button() const { return dynamic_cast<const TButton*>(ControlOfPeer(object())); }
};

// A message box: an alert, named by its caption, that says its text.
class AlertAccessible final : public QAccessibleWidget {
public:
    explicit AlertAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::AlertMessage) {}

    QString text(QAccessible::Text t) const override
    {
        // Qt 6.11 names a window by its title only once it is shown.
        if (t == QAccessible::Name)
            return widget()->windowTitle();
        if (t == QAccessible::Description)
            return static_cast<const QMessageBox*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

// The label that shows a message box's text, which the box's alert says as its description. It
// is told as the label for the alert, so that a screen reader that says the labels of a window
// that label nothing (Orca does) does not say the text a second time.
class MessageLabelAccessible final : public QAccessibleWidget {
public:
    explicit MessageLabelAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<const QLabel*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
    QList<std::pair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override
    {
        auto relations = QAccessibleWidget::relations(match);
        if (match & QAccessible::Labelled)
            if (QAccessibleInterface* alert = QAccessible::queryAccessibleInterface(widget()->window()))
                relations.append({alert, QAccessible::Labelled});
        return relations;
    }
};

// Whether the widget is the label that shows its message box's text.
bool IsMessageText(QWidget* widget)
{
    const auto* label = qobject_cast<QLabel*>(widget);
    const auto* box = label ? qobject_cast<QMessageBox*>(label->window()) : nullptr;
    return box && label->text() == box->text();
}

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// A widget that draws nothing and is shown for a moment whenever something is to be said: a
// screen reader reads a notification as it appears, wherever the focus is.
class Announcer final : public QWidget {
public:
    explicit Announcer(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(0, 0, 1, 1);
    }
    QString text;
};

class AnnouncerAccessible final : public QAccessibleWidget {
public:
    explicit AnnouncerAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Notification) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<const Announcer*>(widget())->text;
        return QAccessibleWidget::text(t);
    }
};
#endif

// The program, named by its title as its taskbar entry is, not by the id that the desktop's
// menu knows it by.
class ApplicationAccessible final : public QAccessibleApplication {
public:
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return QString::fromStdString(Application->Title());
        return QAccessibleApplication::text(t);
    }
};

QAccessibleInterface* Factory(const QString& className, QObject* object)
{
    if (object && object == qApp)
        return new ApplicationAccessible;
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    if (dynamic_cast<Announcer*>(widget))
        return new AnnouncerAccessible(widget);
#endif
    if (TWinControl* control = ControlOfPeer(widget)) {
        if (dynamic_cast<TForm*>(control))
            return new FormAccessible(widget);
        if (dynamic_cast<TButton*>(control))
            return new ButtonAccessible(widget);
        return new ControlAccessible(widget, QAccessible::Client);
    }
    if (className == QLatin1String("QMessageBox"))
        return new AlertAccessible(widget);
    if (className == QLatin1String("QLabel") && IsMessageText(widget))
        return new MessageLabelAccessible(static_cast<QLabel*>(widget));
    return nullptr;
}

// The form's focus has moved to this control, or to none: a focus event for it.
void FocusMoved(TForm& form, TWinControl* focused)
{
    if (!QAccessible::isActive())
        return;
    QWidget* target = focused && focused->Peer() ? focused->Peer() : form.Peer();
    if (!target)
        return;
    QAccessibleEvent event(target, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

// Qt tells assistive technology of each of our windowed controls' peers as it is shown, hidden
// or given its caption. A screen reader asks back of every event's object, a dozen questions
// over the bus, so a "Laden" of thousands of tiles kept it and the program busy for minutes,
// and the moves after it waited behind. Of a control that does not hold the focus those events
// say nothing to hear: it is read when the focus comes to it, from what it is then. So they are
// kept from the reader; those of the focused control, of the form and of all else go on as Qt
// sends them. So are those of the layers that the peers stand in, one for every few hundred
// tiles: a layer is no child of the window that a reader sees, and has nothing to say, but the
// reader would ask about each one all the same.
bool SaysNothing(const QAccessibleEvent& event)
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

void Tell(QAccessibleEvent* event)
{
    if (SaysNothing(*event))
        return;
    if (QAccessible::UpdateHandler next = NextHandler()) {
        next(event);
        return;
    }
    // Qt's own way to the platform's bridge, which it takes while no handler is installed.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(&Tell);
}

} // namespace

void InstallAccessibility()
{
    static const bool installed =
        (QAccessible::installFactory(&Factory), QAccessible::installActivationObserver(&Listener()), true);
    (void)installed;
    // In front of whatever handles Qt's events now, Qt's way to the bridge or another's.
    if (const QAccessible::UpdateHandler before = QAccessible::installUpdateHandler(&Tell); before != &Tell)
        NextHandler() = before;
    SetFocusListener(&FocusMoved);
}

void SetAccessibleDescriber(AccessibleDescriber describer)
{
    Describer() = std::move(describer);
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

void Announce(TWinControl& within, const std::string& text)
{
    const TWinControl* form = FormOf(within) ? FormOf(within) : &within;
    if (!Listening() || !form->Peer())
        return;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // An event of its own each time, so that each of moves in quick succession is heard.
    QAccessibleAnnouncementEvent event(form->Peer(), FromWindows1252(text));
    QAccessible::updateAccessibility(&event);
#else
    Announcer* announcer = nullptr;
    for (QObject* child : form->Peer()->children())
        if ((announcer = dynamic_cast<Announcer*>(child)))
            break;
    if (!announcer)
        announcer = new Announcer(form->Peer());
    // Hidden and shown again, so that the same words said twice are heard twice.
    announcer->hide();
    announcer->text = FromWindows1252(text);
    announcer->show();
#endif
}
