#include "platform/accessibility/Accessibility.h"
#include "platform/accessibility/FormChildren.h"
#include "platform/application/Application.h"
#include "platform/controls/Button.h"
#include "platform/controls/Image.h"
#include "platform/core/Exceptions.h"
#include "platform/forms/Form.h"
#include "support/Gui.h"
#include "support/ShownForm.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTest>

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

// What a screen reader asks of a form's accessible objects, on a form of three buttons and a
// picture, shown.
class AccessibilityTest : public ShownFormTest {
protected:
    void SetUp() override
    {
        InstallAccessibility(Application->Title());
        MakeForm(300, 200);
        form->SetCaption("Fenster");
        picture = AddPicture({0, 0, 300, 200});
        a = AddButton({10, 10, 75, 25}, "&Ende");
        b = AddButton({100, 10, 75, 25}, "Neu && alt");
        c = AddButton({10, 100, 75, 25}, "C");
        ASSERT_TRUE(ShowForm());
    }
    static QAccessibleInterface* Of(TWinControl* control)
    {
        return QAccessible::queryAccessibleInterface(control->Peer());
    }
    static QAccessibleActionInterface* ActionsOf(TWinControl* control) { return Of(control)->actionInterface(); }
    std::vector<TWinControl*> Focused() const
    {
        std::vector<TWinControl*> focused;
        for (TWinControl* control : {a, b, c})
            if (Of(control)->state().focused)
                focused.push_back(control);
        return focused;
    }

    TImage* picture = nullptr;
    TButton* a = nullptr;
    TButton* b = nullptr;
    TButton* c = nullptr;
};

TEST_F(AccessibilityTest, WindowIsAFrameOfItsButtonsAndThePictureSaysNothing)
{
    QAccessibleInterface* frame = Of(form);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->role(), QAccessible::Window);
    EXPECT_EQ(frame->text(QAccessible::Name), "Fenster");
    ASSERT_EQ(frame->childCount(), 3);
    const std::vector<std::pair<TButton*, QString>> buttons = {{a, "Ende"}, {b, "Neu & alt"}, {c, "C"}};
    for (int i = 0; i < 3; ++i) {
        QAccessibleInterface* button = frame->child(i);
        EXPECT_EQ(button, Of(buttons[static_cast<std::size_t>(i)].first));
        EXPECT_EQ(button->role(), QAccessible::PushButton);
        EXPECT_EQ(button->text(QAccessible::Name), buttons[static_cast<std::size_t>(i)].second);
        EXPECT_EQ(button->parent(), frame);
        EXPECT_EQ(frame->indexOfChild(button), i);
    }
    const QPoint overB = form->Peer()->mapToGlobal(QPoint(110, 20));
    EXPECT_EQ(frame->childAt(overB.x(), overB.y()), Of(b));
    const QPoint overPicture = form->Peer()->mapToGlobal(QPoint(200, 150));
    EXPECT_EQ(frame->childAt(overPicture.x(), overPicture.y()), nullptr);
}

TEST_F(AccessibilityTest, ButtonsStayTheFramesChildrenWhereverTheirWidgetsHang)
{
    // A widget between the form's and the button's, as a layer of tiles would be.
    auto* layer = new QWidget(form->Peer());
    layer->setGeometry(0, 0, 300, 200);
    b->Peer()->setParent(layer);
    layer->show();
    b->Peer()->show();
    QAccessibleInterface* frame = Of(form);
    ASSERT_EQ(frame->childCount(), 3);
    EXPECT_EQ(frame->child(1), Of(b));
    EXPECT_EQ(Of(b)->parent(), frame);
}

// The frame's children as a screen reader walks them: each place gives a child that gives that
// place back, and the buttons are those expected, in stacking order.
void ExpectChildren(QAccessibleInterface* frame, const std::vector<TButton*>& expected)
{
    ASSERT_EQ(frame->childCount(), static_cast<int>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        QAccessibleInterface* child = frame->child(static_cast<int>(i));
        EXPECT_EQ(child, QAccessible::queryAccessibleInterface(expected[i]->Peer())) << "child " << i;
        EXPECT_EQ(frame->indexOfChild(child), static_cast<int>(i)) << "child " << i;
    }
    EXPECT_EQ(frame->child(static_cast<int>(expected.size())), nullptr);
    EXPECT_EQ(frame->child(-1), nullptr);
}

TEST_F(AccessibilityTest, TheFramesChildrenFollowItsControlsAsTheyComeAndGo)
{
    QAccessibleInterface* frame = Of(form);
    // Asked once before the changes, so that each change meets a list already made.
    ExpectChildren(frame, {a, b, c});
    std::vector<TButton*> made;
    const auto make = [&](int n) {
        for (int i = 0; i < n; ++i)
            made.push_back(AddButton({200, 100 + i % 50, 30, 30}, "T"));
    };
    struct Case {
        const char* change;
        std::function<void()> apply;
        std::function<std::vector<TButton*>()> expected;
    };
    const std::vector<Case> cases = {
        {"a button made on the shown form joins the end", [&] { make(1); },
            [&] { return std::vector<TButton*>{a, b, c, made[0]}; }},
        {"a button in the middle destroyed", [&] { delete b; b = nullptr; },
            [&] { return std::vector<TButton*>{a, c, made[0]}; }},
        {"a button hidden leaves, and comes back in its place when shown", [&] { a->SetVisible(false); },
            [&] { return std::vector<TButton*>{c, made[0]}; }},
        {"", [&] { a->SetVisible(true); }, [&] { return std::vector<TButton*>{a, c, made[0]}; }},
        {"a button that leaves the form and comes back joins the end",
            [&] { c->SetParent(nullptr); c->SetParent(form); }, [&] { return std::vector<TButton*>{a, made[0], c}; }},
        // Enough made and destroyed that the list drops the places of those gone.
        {"three hundred made, every other one destroyed", [&] {
             make(300);
             for (std::size_t i = 1; i < made.size(); i += 2)
                 delete std::exchange(made[i], nullptr);
             std::erase(made, nullptr);
         },
            [&] {
                std::vector<TButton*> all{a, made[0], c};
                all.insert(all.end(), made.begin() + 1, made.end());
                return all;
            }},
        {"the form hidden has none", [&] { form->Close(); }, [&] { return std::vector<TButton*>{}; }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.change);
        test.apply();
        ExpectChildren(frame, test.expected());
        if (HasFailure())
            return;
    }
}

// Every shown control reached from the frame, depth first, as a screen reader walks the tree:
// each child found at a place gives that place and its parent back.
std::vector<QAccessibleInterface*> Walk(QAccessibleInterface* parent)
{
    std::vector<QAccessibleInterface*> found;
    for (int i = 0; i < parent->childCount(); ++i) {
        QAccessibleInterface* child = parent->child(i);
        EXPECT_NE(child, nullptr) << "child " << i;
        if (!child)
            continue;
        EXPECT_EQ(child->parent(), parent) << "child " << i;
        EXPECT_EQ(parent->indexOfChild(child), i) << "child " << i;
        if (child->role() == QAccessible::PushButton)
            found.push_back(child);
        else
            std::ranges::copy(Walk(child), std::back_inserter(found));
    }
    EXPECT_EQ(parent->child(parent->childCount()), nullptr);
    return found;
}

TEST_F(AccessibilityTest, ManyControlsStandInUnnamedGroupsSoThatTheFrameHasFewChildren)
{
    QAccessibleInterface* frame = Of(form);
    // After the fixture's three buttons, enough for a second group that is not full.
    constexpr int kFixtureButtons = 3;
    constexpr int kMade = 1300;
    static_assert(kFixtureButtons + kMade > kControlsPerGroup && kFixtureButtons + kMade < 2 * kControlsPerGroup);
    static_assert(kFixtureButtons + kMade > kMostUngroupedControls);
    // The first made that stands in the second group, and how many made leave exactly the most
    // that stand ungrouped.
    constexpr int kFirstInSecondGroup = kControlsPerGroup - kFixtureButtons;
    constexpr int kDestroyedToUngroup = kMade - (kMostUngroupedControls - kFixtureButtons);
    std::vector<TButton*> made;
    for (int i = 0; i < kMade; ++i)
        made.push_back(AddButton({200, 100 + i % 50, 30, 30}, "T"));
    const auto expected = [&] {
        std::vector<QAccessibleInterface*> all;
        for (TButton* button : {a, b, c})
            all.push_back(Of(button));
        for (TButton* button : made)
            if (button && button->Visible())
                all.push_back(Of(button));
        return all;
    };
    struct Case {
        const char* change;
        std::function<void()> apply;
        int groups; // 0: the controls are the frame's own children
    };
    const std::vector<Case> cases = {
        {"1303 controls: two groups, the first full", [] {}, 2},
        {"the second group's all hidden: it leaves the frame",
            [&] {
                for (int i = kFirstInSecondGroup; i < kMade; ++i)
                    made[static_cast<std::size_t>(i)]->SetVisible(false);
            },
            1},
        {"shown again, it comes back in its place",
            [&] {
                for (int i = kFirstInSecondGroup; i < kMade; ++i)
                    made[static_cast<std::size_t>(i)]->SetVisible(true);
            },
            2},
        {"no more left than stand ungrouped: the frame's own children again",
            [&] {
                for (int i = 0; i < kDestroyedToUngroup; ++i)
                    delete std::exchange(made[static_cast<std::size_t>(i)], nullptr);
            },
            0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.change);
        test.apply();
        EXPECT_EQ(Walk(frame), expected());
        if (test.groups == 0) {
            EXPECT_EQ(Of(a)->parent(), frame);
            continue;
        }
        ASSERT_EQ(frame->childCount(), test.groups);
        for (int i = 0; i < test.groups; ++i) {
            QAccessibleInterface* group = frame->child(i);
            EXPECT_EQ(group->role(), QAccessible::Client);
            EXPECT_EQ(group->text(QAccessible::Name), "");
            EXPECT_EQ(group->window(), frame->window());
        }
        // The mouse's way: the frame gives the group under the point, the group its control.
        const QPoint overB = form->Peer()->mapToGlobal(QPoint(110, 20));
        EXPECT_EQ(frame->childAt(overB.x(), overB.y()), Of(b)->parent());
        EXPECT_EQ(Of(b)->parent()->childAt(overB.x(), overB.y()), Of(b));
        // A control is not the frame's child, nor a group another's.
        EXPECT_EQ(frame->indexOfChild(Of(a)), -1);
        if (test.groups > 1) {
            EXPECT_EQ(frame->child(1)->childAt(overB.x(), overB.y()), nullptr);
            EXPECT_EQ(frame->child(0)->indexOfChild(frame->child(1)), -1);
        }
    }
}

TEST_F(AccessibilityTest, FocusedExactlyWhenTheFormHasItFocused)
{
    EXPECT_EQ(Focused(), std::vector<TWinControl*>{a});
    EXPECT_FALSE(Of(form)->state().focused);
    gui::Key(*form, Qt::Key_Tab);
    EXPECT_EQ(Focused(), std::vector<TWinControl*>{b});
    gui::Click(*form, {20, 110});
    EXPECT_EQ(Focused(), std::vector<TWinControl*>{c});
    for (TWinControl* control : {a, b, c})
        EXPECT_TRUE(Of(control)->state().focusable);
    // Only what can take the focus is focusable.
    b->SetEnabled(false);
    c->SetVisible(false);
    EXPECT_FALSE(Of(b)->state().focusable);
    EXPECT_EQ(Of(form)->childCount(), 2); // the hidden one is not shown to anyone
}

TEST_F(AccessibilityTest, PressActionClicksThroughTheFailureBoundaryOnceTheCallerHasItsAnswer)
{
    gui::FailureLog failures;
    int clicks = 0;
    b->OnClick = [&](TObject* sender) {
        EXPECT_EQ(sender, b);
        ++clicks;
        throw EInvalidOperation("Kaputt");
    };
    QAccessibleActionInterface* actions = ActionsOf(b);
    ASSERT_EQ(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(failures.messages, std::vector<std::string>{"Kaputt"});
    // The press moves no focus, as a click by a switch device takes no aim.
    EXPECT_EQ(Focused(), std::vector<TWinControl*>{a});
}

TEST_F(AccessibilityTest, PressActionDoesNothingWhereAClickCouldNotHappen)
{
    int clicks = 0;
    for (TButton* button : {a, b, c})
        button->OnClick = [&](TObject*) { ++clicks; };
    // Disabled: no action offered, and a press asked anyway does nothing.
    a->SetEnabled(false);
    EXPECT_TRUE(ActionsOf(a)->actionNames().isEmpty());
    ActionsOf(a)->doAction(QAccessibleActionInterface::pressAction());
    // Destroyed before the press came round.
    ActionsOf(c)->doAction(QAccessibleActionInterface::pressAction());
    delete c;
    c = nullptr;
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks, 0);
    // Blocked by a modal box, as the mouse and the keys are.
    QDialog modal;
    modal.setWindowModality(Qt::ApplicationModal);
    modal.show();
    ActionsOf(b)->doAction(QAccessibleActionInterface::pressAction());
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks, 0);
    modal.hide();
    ActionsOf(b)->doAction(QAccessibleActionInterface::pressAction());
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks, 1);
}

// A screen reader coming for as long as this lives, as Qt tells the program of one; Qt's own
// events stay with its platform, which the offscreen one keeps inactive.
class ScreenReaderListening {
public:
    ScreenReaderListening() { QAccessible::setActive(true); }
    ~ScreenReaderListening() { QAccessible::setActive(false); }
    ScreenReaderListening(const ScreenReaderListening&) = delete;
    ScreenReaderListening& operator=(const ScreenReaderListening&) = delete;
};

TEST_F(AccessibilityTest, TheProgramsDescriptionIsAskedOnlyWhenSomethingListens)
{
    int asked = 0;
    SetAccessibleDescriber([&](const TWinControl& control) {
        ++asked;
        return std::string(control.Left() < 50 ? "links" : "rechts \xFC");
    });
    // Nobody listening: a change is only the change, and nothing is asked.
    ChangeDescribed(*a, [&] { a->SetLeft(60); });
    EXPECT_EQ(a->Left(), 60);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(Of(a)->text(QAccessible::Description), QString::fromUtf8("rechts \u00FC"));
    EXPECT_EQ(Of(c)->text(QAccessible::Description), "links");
    {
        // Listening: the description before and after the change is compared.
        ScreenReaderListening reader;
        asked = 0;
        ChangeDescribed(*a, [&] { a->SetLeft(20); });
        EXPECT_EQ(a->Left(), 20);
        EXPECT_EQ(asked, 2);
    }
    SetAccessibleDescriber(nullptr);
    EXPECT_EQ(Of(a)->text(QAccessible::Description), "");
}

// The events that the program's handler of Qt's accessibility events hands on towards assistive
// technology, while this lives: this handler is in place first, and the program's stands in
// front of it, as of Qt's bridge. Qt hands its events to a handler only while its platform says
// that a reader listens, which the offscreen one never does; so the events are given to the
// program's handler as Qt makes them.
class EventsHandedOn {
public:
    EventsHandedOn()
    {
        QAccessible::installUpdateHandler(&Hear);
        InstallAccessibility(Application->Title());
        programs_ = QAccessible::installUpdateHandler(nullptr);
        QAccessible::installUpdateHandler(programs_);
    }
    ~EventsHandedOn()
    {
        QAccessible::installUpdateHandler(nullptr);
        InstallAccessibility(Application->Title());
        All().clear();
    }
    EventsHandedOn(const EventsHandedOn&) = delete;
    EventsHandedOn& operator=(const EventsHandedOn&) = delete;

    // Whether the program hands on the event of this type for the object.
    bool HandsOn(QAccessible::Event type, QObject* object) const
    {
        All().clear();
        // Qt asserts that a change of state comes as the event that says which states changed.
        const auto event = type == QAccessible::StateChanged
            ? std::make_unique<QAccessibleStateChangeEvent>(object, QAccessible::State{})
            : std::make_unique<QAccessibleEvent>(object, type);
        programs_(event.get());
        return All().size() == 1 && All()[0].type == type && All()[0].object == object;
    }

    // An event handed on, with what its object's accessible object said of itself as it came:
    // Qt's bridge asks it then.
    struct Event {
        QAccessible::Event type;
        const QObject* object;
        QAccessible::Role role;
        bool active;
        QString said;
    };
    // The program's handler given the event, as Qt gives it one.
    void Give(QAccessibleEvent& event) const { programs_(&event); }
    // The events handed on since the last call of Since: those given, and from 6.8 on Qt's own
    // events too, which it hands to the program's handler while a reader listens.
    static std::vector<Event> Since()
    {
        std::vector<Event> since;
        since.swap(All());
        return since;
    }
    static std::vector<Event> Heard() { return All(); }

private:
    static std::vector<Event>& All()
    {
        static std::vector<Event> heard;
        return heard;
    }
    static void Hear(QAccessibleEvent* event)
    {
        Event heard{event->type(), event->object(), QAccessible::NoRole, false, {}};
        if (event->type() == QAccessible::StateChanged || event->type() == QAccessible::Alert)
            if (QAccessibleInterface* object = event->accessibleInterface()) {
                heard.role = object->role();
                heard.active = object->state().active;
            }
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        if (event->type() == QAccessible::Announcement)
            heard.said = static_cast<QAccessibleAnnouncementEvent*>(event)->message();
#endif
        if (event->type() == QAccessible::ObjectShow)
            if (QAccessibleInterface* object = event->accessibleInterface(); object && object->role() == QAccessible::Notification)
                heard.said = object->text(QAccessible::Name);
        All().push_back(heard);
    }

    QAccessible::UpdateHandler programs_ = nullptr;
};

TEST_F(AccessibilityTest, ShownHiddenOrRenamedIsHandedOnOnlyForTheFocusedControl)
{
    EventsHandedOn events;
    ASSERT_EQ(Focused(), std::vector<TWinControl*>{a});
    auto* plain = new QWidget(form->Peer());
    // A button made while the form is shown stands in a layer, and the layer in a group.
    QWidget* layer = AddButton({200, 100, 75, 25}, "D")->Peer()->parentWidget();
    ASSERT_NE(layer, form->Peer());
    ASSERT_NE(layer->parentWidget(), form->Peer());
    ASSERT_EQ(layer->parentWidget()->parentWidget(), form->Peer());
    struct Case {
        const char* what;
        QAccessible::Event type;
        std::function<QObject*()> object;
        bool handedOn;
    };
    const auto peer = [](TWinControl* control) { return [control] { return static_cast<QObject*>(control->Peer()); }; };
    const std::vector<Case> cases = {
        {"a button without the focus shown", QAccessible::ObjectShow, peer(b), false},
        {"a button without the focus hidden", QAccessible::ObjectHide, peer(c), false},
        {"a button without the focus renamed", QAccessible::NameChanged, peer(b), false},
        {"the focused button shown", QAccessible::ObjectShow, peer(a), true},
        {"the focused button hidden", QAccessible::ObjectHide, peer(a), true},
        {"the focused button renamed", QAccessible::NameChanged, peer(a), true},
        {"a button without the focus that reads otherwise", QAccessible::DescriptionChanged, peer(c), true},
        {"a button without the focus that changed its state", QAccessible::StateChanged, peer(c), true},
        {"a button without the focus destroyed", QAccessible::ObjectDestroyed, peer(c), true},
        {"the form shown", QAccessible::ObjectShow, peer(form), true},
        {"the form renamed", QAccessible::NameChanged, peer(form), true},
        {"a widget that is no control's shown", QAccessible::ObjectShow, [plain] { return static_cast<QObject*>(plain); }, true},
        {"the layer that buttons stand in shown", QAccessible::ObjectShow, [layer] { return static_cast<QObject*>(layer); }, false},
        {"the layer that buttons stand in hidden", QAccessible::ObjectHide, [layer] { return static_cast<QObject*>(layer); }, false},
        {"the group of layers shown", QAccessible::ObjectShow, [layer] { return static_cast<QObject*>(layer->parentWidget()); }, false},
    };
    for (const Case& test : cases)
        EXPECT_EQ(events.HandsOn(test.type, test.object()), test.handedOn) << test.what;
    // The focus moved by a key: what holds it now is heard, what held it is not.
    gui::Key(*form, Qt::Key_Tab);
    ASSERT_EQ(Focused(), std::vector<TWinControl*>{b});
    EXPECT_TRUE(events.HandsOn(QAccessible::NameChanged, b->Peer()));
    EXPECT_FALSE(events.HandsOn(QAccessible::NameChanged, a->Peer()));
    EXPECT_TRUE(events.HandsOn(QAccessible::Focus, b->Peer()));
}

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// What a reader hears of the program's announcements where Qt has no announcement event: the name
// of each notification as it is shown, while this lives.
class NotificationsShown final : public QObject {
public:
    NotificationsShown() { qApp->installEventFilter(this); }
    std::vector<QString> Since()
    {
        std::vector<QString> since;
        since.swap(shown_);
        return since;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType())
            if (QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(watched);
                shown && shown->role() == QAccessible::Notification)
                shown_.push_back(shown->text(QAccessible::Name));
        return false;
    }

private:
    std::vector<QString> shown_;
};
#endif

// A move that its control announces is heard once: as the announcement of what the control's
// description then is, whether or not that changed. Where it changed, a reader learns that too,
// so that it reads the new one next; from 6.8 on not by a description change, which Qt sends with
// the new text and Orca 48 and 51 say of the focused control beside the announcement, but by the
// focus told again, which a reader passes over where the focus was already. (Before 6.8 Qt hands
// its events on only while its platform has a reader, which the offscreen one never has, and sends
// a description change without the text, which no reader can say.)
TEST_F(AccessibilityTest, AMoveThatItsControlAnnouncesIsHeardOnceWhereverItGoes)
{
    int asked = 0;
    SetAccessibleDescriber([&](const TWinControl& control) {
        ++asked;
        return std::string(control.Left() < 50 ? "Feld A1" : "Feld B1");
    });
    const auto move = [&](int left) { ChangeAnnounced(*a, [&, left] { a->SetLeft(left); }); };
    ASSERT_EQ(Focused(), std::vector<TWinControl*>{a});
    EventsHandedOn events;
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    NotificationsShown notifications;
#endif
    const auto said = [&] {
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
        return notifications.Since();
#else
        std::vector<QString> announced;
        for (const EventsHandedOn::Event& event : events.Heard())
            if (event.type == QAccessible::Announcement)
                announced.push_back(event.said);
        return announced;
#endif
    };
    move(12);
    EXPECT_EQ(a->Left(), 12);
    EXPECT_EQ(asked, 0) << "nobody listens";
    EXPECT_TRUE(said().empty()) << "nobody listens";

    ScreenReaderListening reader;
    struct Case {
        const char* what;
        int left;
        QString place;
        bool changed;
    };
    const std::vector<Case> cases = {
        {"within its square", 14, "Feld A1", false},
        {"onto the next square", 60, "Feld B1", true},
        {"within that square", 61, "Feld B1", false},
        {"back", 10, "Feld A1", true},
    };
    for (const Case& test : cases) {
        events.Since();
        move(test.left);
        EXPECT_EQ(a->Left(), test.left) << test.what;
        EXPECT_EQ(said(), std::vector<QString>{test.place}) << test.what;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        const auto of = [&](QAccessible::Event type) {
            const auto heard = events.Heard();
            return std::count_if(heard.begin(), heard.end(), [&](const EventsHandedOn::Event& event) {
                return event.type == type && event.object == a->Peer();
            });
        };
        EXPECT_EQ(of(QAccessible::DescriptionChanged), 0) << test.what;
        EXPECT_EQ(of(QAccessible::Focus), test.changed ? 1 : 0) << test.what;
#endif
        EXPECT_EQ(Of(a)->text(QAccessible::Description), test.place) << test.what;
        EXPECT_EQ(Focused(), std::vector<TWinControl*>{a}) << test.what;
    }
    SetAccessibleDescriber(nullptr);
}

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
TEST_F(AccessibilityTest, AnAnnouncementIsANotificationThatAppearsEachTime)
{
    auto notifications = [&] {
        std::vector<QWidget*> found;
        for (QObject* child : form->Peer()->children())
            if (auto* widget = qobject_cast<QWidget*>(child); widget && QAccessible::queryAccessibleInterface(widget)
                && QAccessible::queryAccessibleInterface(widget)->role() == QAccessible::Notification)
                found.push_back(widget);
        return found;
    };
    Announce(*b, "Feld A1");
    EXPECT_TRUE(notifications().empty()) << "nobody listens";
    ScreenReaderListening reader;
    gui::EventCounter<QWidget> shown(QEvent::Show);
    Announce(*b, "Feld A1");
    Announce(*b, "Feld A1");
    Announce(*form, "au\xDF" "en");
    ASSERT_EQ(notifications().size(), 1u);
    QWidget* notification = notifications()[0];
    EXPECT_EQ(std::count(shown.receivers.begin(), shown.receivers.end(), notification), 3);
    EXPECT_TRUE(notification->isVisible());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(notification)->text(QAccessible::Name), QString::fromUtf8("au\u00DFen"));
    // It is no control of the form's, and takes nothing from them: not the focus, not the mouse.
    EXPECT_EQ(Of(form)->childCount(), 3);
    EXPECT_EQ(Focused(), std::vector<TWinControl*>{a});
    gui::Click(*form, {0, 0});
    EXPECT_EQ(Focused(), std::vector<TWinControl*>{a});
}
#else
// What Qt hands its bridge to assistive technology, while it lives.
class AnnouncementsHeard {
public:
    AnnouncementsHeard() { QAccessible::installUpdateHandler(&Hear); }
    ~AnnouncementsHeard()
    {
        QAccessible::installUpdateHandler(nullptr);
        Heard().clear();
    }
    AnnouncementsHeard(const AnnouncementsHeard&) = delete;
    AnnouncementsHeard& operator=(const AnnouncementsHeard&) = delete;

    struct Announcement {
        QObject* object;
        QString message;
        QAccessible::AnnouncementPoliteness politeness;
    };
    static std::vector<Announcement>& Heard()
    {
        static std::vector<Announcement> heard;
        return heard;
    }

private:
    static void Hear(QAccessibleEvent* event)
    {
        if (event->type() == QAccessible::Announcement) {
            const auto* announcement = static_cast<QAccessibleAnnouncementEvent*>(event);
            Heard().push_back({announcement->object(), announcement->message(), announcement->politeness()});
        }
    }
};

TEST_F(AccessibilityTest, AnAnnouncementIsAnAnnouncementOfTheWindowEachTime)
{
    AnnouncementsHeard heard;
    const qsizetype widgets = form->Peer()->children().size();
    Announce(*b, "Feld A1");
    EXPECT_TRUE(heard.Heard().empty()) << "nobody listens";
    ScreenReaderListening reader;
    Announce(*b, "Feld A1");
    Announce(*b, "Feld A1");
    Announce(*form, "au\xDF" "en");
    ASSERT_EQ(heard.Heard().size(), 3u);
    const std::vector<QString> said = {"Feld A1", "Feld A1", QString::fromUtf8("au\u00DFen")};
    for (std::size_t i = 0; i < said.size(); ++i) {
        EXPECT_EQ(heard.Heard()[i].message, said[i]);
        EXPECT_EQ(heard.Heard()[i].object, form->Peer());
        EXPECT_EQ(heard.Heard()[i].politeness, QAccessible::AnnouncementPoliteness::Polite);
    }
    // It adds nothing to the window, and takes nothing from its controls: not the focus, not the
    // mouse.
    EXPECT_EQ(form->Peer()->children().size(), widgets);
    EXPECT_EQ(Of(form)->childCount(), 3);
    EXPECT_EQ(Focused(), std::vector<TWinControl*>{a});
    gui::Click(*form, {0, 0});
    EXPECT_EQ(Focused(), std::vector<TWinControl*>{a});
}
#endif

TEST(AccessibleMessageBox, IsAnAlertThatSaysItsText)
{
    InstallAccessibility(Application->Title());
    QMessageBox box(QMessageBox::Critical, "Lettrino", "Datei Lettrino.dat kann nicht geöffnet werden.", QMessageBox::Ok);
    QAccessibleInterface* alert = QAccessible::queryAccessibleInterface(&box);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->role(), QAccessible::AlertMessage);
    EXPECT_EQ(alert->text(QAccessible::Name), "Lettrino");
    EXPECT_EQ(alert->text(QAccessible::Description), "Datei Lettrino.dat kann nicht geöffnet werden.");
    // The label that shows the text says it is the alert's, so that a screen reader that reads
    // the labels of a window that label nothing does not read the text a second time.
    const QLabel* shown = nullptr;
    for (const QLabel* label : box.findChildren<QLabel*>())
        if (label->text() == box.text())
            shown = label;
    ASSERT_NE(shown, nullptr);
    QAccessibleInterface* label = QAccessible::queryAccessibleInterface(const_cast<QLabel*>(shown));
    EXPECT_EQ(label->text(QAccessible::Name), box.text());
    const auto relations = label->relations(QAccessible::Labelled);
    ASSERT_EQ(relations.size(), 1);
    EXPECT_EQ(relations[0].first, alert);
}

// A message box sends its alert as it is shown, before it is the active window. Ahead of such an
// alert the program hands on the box's deactivation, as Qt's bridge tells one to a reader: a
// change of the active state of a window that is not active. A reader that took the box for its
// active window before it read anything of it (Orca 43, coming late to the mouse press whose click
// showed it) lets it go, and reads it as it is activated. The alert of a box that is active comes
// alone.
TEST(AccessibleMessageBox, TellsItIsNoActiveWindowAheadOfItsAlert)
{
    QAccessible::installUpdateHandler(nullptr);
    EventsHandedOn events;
    QMessageBox box(QMessageBox::Critical, "Lettrino", "Datei Lettrino.dat kann nicht geöffnet werden.", QMessageBox::Ok);
    QAccessibleInterface* alert = QAccessible::queryAccessibleInterface(&box);
    ASSERT_NE(alert, nullptr);
    const auto alertGiven = [&] {
        events.Since();
        QAccessibleEvent event(&box, QAccessible::Alert);
        events.Give(event);
        return events.Since();
    };
    const auto notYetActive = alertGiven();
    ASSERT_EQ(notYetActive.size(), 2u);
    EXPECT_EQ(notYetActive[0].type, QAccessible::StateChanged);
    EXPECT_EQ(notYetActive[0].object, &box);
    EXPECT_EQ(notYetActive[0].role, QAccessible::Window);
    EXPECT_FALSE(notYetActive[0].active);
    EXPECT_EQ(notYetActive[1].type, QAccessible::Alert);
    EXPECT_EQ(notYetActive[1].role, QAccessible::AlertMessage);
    EXPECT_EQ(alert->role(), QAccessible::AlertMessage);

    box.show();
    box.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    const auto active = alertGiven();
    ASSERT_EQ(active.size(), 1u);
    EXPECT_EQ(active[0].type, QAccessible::Alert);
    // Any other event of the box's goes on alone.
    events.Since();
    QAccessibleEvent other(&box, QAccessible::NameChanged);
    events.Give(other);
    EXPECT_EQ(events.Since().size(), 1u);
}

TEST(AccessibleApplication, IsNamedByTheProgramsTitleNotByItsId)
{
    const QString id = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName("de.example.Id");
    InstallAccessibility(Application->Title());
    QAccessibleInterface* program = QAccessible::queryAccessibleInterface(qApp);
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(program->role(), QAccessible::Application);
    EXPECT_EQ(program->text(QAccessible::Name), QString::fromStdString(Application->Title()));
    QCoreApplication::setApplicationName(id);
}

} // namespace
