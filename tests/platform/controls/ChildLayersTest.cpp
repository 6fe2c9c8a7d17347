// Many windowed children on one form: their peers stand in layers of bounded size, and what Qt
// paints and routes still follows the children's order.

#include "platform/application/Application.h"
#include "platform/controls/Button.h"
#include "platform/controls/ChildLayers.h"
#include "platform/forms/Form.h"
#include "support/Gui.h"
#include "support/ShownForm.h"

#include <QImage>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// The push buttons below the widget in the order Qt paints them, bottom first: each widget's
// children in order, each child before its own children.
void CollectPaintOrder(const QWidget* widget, std::vector<const QWidget*>& order)
{
    for (const QObject* child : widget->children()) {
        const auto* w = qobject_cast<const QWidget*>(child);
        if (!w || w->isHidden())
            continue;
        if (qobject_cast<const QPushButton*>(w))
            order.push_back(w);
        CollectPaintOrder(w, order);
    }
}

qsizetype MostChildrenOfAnyWidgetBelow(const QWidget* widget)
{
    qsizetype most = widget->children().size();
    for (const QObject* child : widget->children())
        if (const auto* w = qobject_cast<const QWidget*>(child))
            most = std::max(most, MostChildrenOfAnyWidgetBelow(w));
    return most;
}

class ChildLayersTest : public ShownFormTest {
protected:
    void SetUp() override
    {
        MakeForm(300, 200);
        ASSERT_TRUE(ShowForm());
    }

    TButton* Add(int left = 10, int top = 10)
    {
        buttons.push_back(AddButton({left, top, 30, 30}));
        return buttons.back();
    }
    void Remove(std::size_t index)
    {
        delete buttons.at(index);
        buttons.erase(buttons.begin() + static_cast<std::ptrdiff_t>(index));
    }
    void Remove(const TButton* button)
    {
        Remove(static_cast<std::size_t>(std::find(buttons.begin(), buttons.end(), button) - buttons.begin()));
    }
    // The buttons by the widget their peers stand in, the form itself or a layer, lowest first.
    std::vector<std::vector<TButton*>> ByPlace() const
    {
        std::vector<std::vector<TButton*>> places;
        for (TButton* b : buttons) {
            if (places.empty() || places.back().front()->Peer()->parentWidget() != b->Peer()->parentWidget())
                places.emplace_back();
            places.back().push_back(b);
        }
        return places;
    }
    bool OnTheForm(const TButton* button) const { return button->Peer()->parentWidget() == form->Peer(); }
    // What a handler's return or the event loop does: the layers still hidden are shown.
    static void Settle()
    {
        ChildLayers::ShowPending();
        QCoreApplication::processEvents();
    }
    std::vector<const QWidget*> PaintOrder() const
    {
        std::vector<const QWidget*> order;
        CollectPaintOrder(form->Peer(), order);
        return order;
    }
    std::vector<const QWidget*> PeersInCreationOrder() const
    {
        std::vector<const QWidget*> peers;
        for (const TButton* b : buttons)
            peers.push_back(b->Peer());
        return peers;
    }

    // What the form's window shows on the screen once everything waiting has been painted,
    // against what the form draws when asked now.
    QImage OnScreen() const
    {
        // A widget that appears asks for its repaint by an event, which asks for it by another.
        for (int round = 0; round < 3; ++round)
            QCoreApplication::processEvents();
        return form->Peer()->screen()->grabWindow(form->Peer()->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    }
    QImage Drawn() const { return form->Peer()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // The screen as it is, with no event handled first.
    QImage ScreenNow() const
    {
        return form->Peer()->screen()->grabWindow(form->Peer()->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    }

    std::vector<TButton*> buttons;
};

TEST_F(ChildLayersTest, ManyChildrenArePaintedInTheirOrderWithNoWidgetHoldingMoreThanALayer)
{
    const int count = 3 * ChildLayers::LayerSize + ChildLayers::DirectChildren + 7;
    for (int i = 0; i < count; ++i)
        Add();
    Settle();
    EXPECT_EQ(PaintOrder(), PeersInCreationOrder());
    EXPECT_LE(MostChildrenOfAnyWidgetBelow(form->Peer()), ChildLayers::LayerSize);
    for (const TButton* b : buttons) {
        ASSERT_TRUE(b->Peer()->isVisible());
        // A layer is as large as the form and stands at its origin: a peer's place is the
        // control's place on the form.
        ASSERT_EQ(b->Peer()->mapTo(form->Peer(), QPoint(0, 0)), QPoint(10, 10));
    }
}

TEST_F(ChildLayersTest, AChildThatArrivesLaterLiesAboveAllOthersWhereverOnesWentBefore)
{
    for (int i = 0; i < ChildLayers::DirectChildren + 2 * ChildLayers::LayerSize; ++i)
        Add();
    Settle();
    // From the middle of the lowest layer, a whole layer's worth from the top, and from near the
    // bottom of the lowest.
    const std::vector<std::vector<TButton*>> places = ByPlace();
    ASSERT_GE(places.size(), 3U);
    Remove(places.front()[places.front().size() * 3 / 4]);
    for (int i = 0; i < ChildLayers::LayerSize; ++i)
        Remove(buttons.size() - 1);
    Remove(places.front()[3]);
    Add();
    Settle();
    Add();
    Add();
    Settle();
    EXPECT_EQ(PaintOrder(), PeersInCreationOrder());
}

TEST_F(ChildLayersTest, LayersGoWithTheirLastChildAndFollowTheFormsSize)
{
    for (int i = 0; i < ChildLayers::DirectChildren + ChildLayers::LayerSize + 1; ++i)
        Add();
    Settle();
    form->SetClientWidth(420);
    form->SetClientHeight(260);
    for (const QObject* child : form->Peer()->children()) {
        if (const auto* w = qobject_cast<const QWidget*>(child); w && !qobject_cast<const QPushButton*>(w)) {
            EXPECT_EQ(w->geometry(), QRect(0, 0, 420, 260));
        }
    }

    while (!buttons.empty())
        Remove(buttons.size() - 1);
    EXPECT_TRUE(form->Peer()->findChildren<QWidget*>().isEmpty());
    // With the layers gone the next child opens a new one.
    Add();
    EXPECT_NE(buttons.back()->Peer()->parentWidget(), form->Peer());
    Settle();
    EXPECT_TRUE(buttons.back()->Peer()->isVisible());
}

// On a shown form a child that stood on the form itself would appear on its own, and each such
// widget makes Qt ask the X server where the pointer is: a command would wait for the server
// once per tile. So only children made before the form is shown stand on it; every later one
// waits in a layer and appears with it, also when they are few.
TEST_F(ChildLayersTest, OnlyChildrenMadeBeforeTheFormIsShownStandOnItItself)
{
    for (const int design : {3, ChildLayers::DirectChildren + 3}) {
        SCOPED_TRACE(design);
        buttons.clear();
        MakeForm(300, 200);
        for (int i = 0; i < design; ++i)
            Add();
        ASSERT_TRUE(ShowForm());
        const std::vector<TButton*> madeBefore = buttons;
        for (int i = 0; i < 3; ++i)
            Add();
        // The first of the design on the form itself, as many as it takes; the rest of it in a
        // layer shown with the form; the later ones in a layer that waits.
        const std::vector<std::vector<TButton*>> places = ByPlace();
        ASSERT_TRUE(OnTheForm(places.front().front()));
        EXPECT_EQ(static_cast<int>(places.front().size()), std::min(design, ChildLayers::DirectChildren));
        for (const TButton* b : madeBefore)
            EXPECT_TRUE(b->Peer()->isVisible());
        for (std::size_t i = madeBefore.size(); i < buttons.size(); ++i) {
            EXPECT_FALSE(OnTheForm(buttons[i]));
            EXPECT_FALSE(buttons[i]->Peer()->isVisible()) << "the later ones wait for their layer";
        }
        Settle();
        for (const TButton* b : buttons)
            EXPECT_TRUE(b->Peer()->isVisible());
        EXPECT_EQ(PaintOrder(), PeersInCreationOrder());

        // Emptied while shown, the form takes no child on itself again.
        while (buttons.size() > 1)
            Remove(buttons.size() - 1);
        Add();
        EXPECT_NE(buttons.back()->Peer()->parentWidget(), form->Peer());
    }
}

TEST_F(ChildLayersTest, ChildrenOfLayersAreShownByTheEndOfTheHandlerThatMadeThem)
{
    for (int i = 0; i < ChildLayers::DirectChildren; ++i)
        Add();
    TButton* command = Add(200, 150);
    command->OnClick = [this](TObject*) {
        for (int i = 0; i < 10; ++i)
            Add();
    };
    gui::Click(*form, {215, 165});
    ASSERT_EQ(buttons.size(), static_cast<std::size_t>(ChildLayers::DirectChildren + 11));
    for (const TButton* b : buttons)
        EXPECT_TRUE(b->Peer()->isVisible());
}

// While long work holds them back, a full layer appears at once, but what it shows reaches the
// screen only when the work can spare the repaint or when it ends; the layer that takes
// children waits hidden. Each layer's children stand at a place of their own.
TEST_F(ChildLayersTest, HeldBackLayersAppearWhenFullAndReachTheScreenWhenShownOrTheHoldEnds)
{
    const auto addLayer = [this](int count, int left) {
        for (int i = 0; i < count; ++i)
            Add(left, 60);
    };
    {
        ChildLayers::HoldBack hold;
        addLayer(ChildLayers::DirectChildren, 10);
        const QImage before = OnScreen();
        EXPECT_FALSE(buttons.front()->Peer()->isVisible()) << "on a shown form the first ones wait too";

        addLayer(ChildLayers::LayerSize, 50);
        addLayer(ChildLayers::LayerSize, 90);
        addLayer(3, 130);
        const std::vector<std::vector<TButton*>> places = ByPlace();
        ASSERT_EQ(places.size(), 3U);
        for (const auto& full : {places[0], places[1]}) {
            EXPECT_EQ(full.size(), static_cast<std::size_t>(ChildLayers::LayerSize));
            for (const TButton* b : full)
                ASSERT_TRUE(b->Peer()->isVisible()) << "a full layer appears";
        }
        for (const TButton* b : places.back())
            ASSERT_FALSE(b->Peer()->isVisible()) << "the layer that takes children waits";
        EXPECT_EQ(OnScreen(), before) << "no repaint while the work holds it back";

        // Shown while held: every layer that waits, and on the screen.
        ChildLayers::ShowPending();
        for (const TButton* b : buttons)
            ASSERT_TRUE(b->Peer()->isVisible());
        EXPECT_EQ(OnScreen(), Drawn());

        addLayer(ChildLayers::LayerSize, 170);
        Add(250, 150);
        const std::vector<std::vector<TButton*>> later = ByPlace();
        EXPECT_EQ(later[later.size() - 2].size(), static_cast<std::size_t>(ChildLayers::LayerSize));
        EXPECT_TRUE(later[later.size() - 2].back()->Peer()->isVisible());
        ASSERT_EQ(later.back().size(), 1U) << "a new layer for the last";
        EXPECT_FALSE(later.back().front()->Peer()->isVisible());
        EXPECT_NE(OnScreen(), Drawn());
        // The layer that takes children goes with its one child, as a tile half made goes when
        // the work is cancelled.
        Remove(buttons.size() - 1);
    }
    const QImage atEnd = OnScreen();
    for (const TButton* b : buttons)
        EXPECT_TRUE(b->Peer()->isVisible());
    EXPECT_EQ(atEnd, Drawn());
    EXPECT_EQ(PaintOrder(), PeersInCreationOrder());
}

// At the end of long work, while its box still stands, every layer is shown and on the screen
// before the call returns: nothing of it is left for the event loop afterwards.
TEST_F(ChildLayersTest, AtTheEndOfHeldWorkEveryLayerIsShownAndOnTheScreenAtOnce)
{
    ChildLayers::HoldBack hold;
    const int count = ChildLayers::DirectChildren + 2 * ChildLayers::LayerSize + 5;
    for (int i = 0; i < count; ++i)
        Add(10 + 35 * (i % 7), 20 + 50 * (i / ChildLayers::LayerSize));
    const QImage held = OnScreen();
    EXPECT_NE(held, Drawn());

    ChildLayers::ShowPendingNow();
    for (const TButton* b : buttons)
        ASSERT_TRUE(b->Peer()->isVisible());
    EXPECT_EQ(ScreenNow(), Drawn());
    EXPECT_EQ(OnScreen(), Drawn()) << "and nothing painted afterwards undoes it";
}

// The window that loses the focus to another and gets it back repaints none of its children:
// with a million tiles on it, each such repaint took seconds.
TEST_F(ChildLayersTest, TheWindowLosingAndRegainingTheFocusRepaintsNoChild)
{
    for (int i = 0; i < ChildLayers::LayerSize + 10; ++i)
        Add(10 + i % 200, 10);
    Settle();
    form->Peer()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form->Peer()));
    OnScreen();

    const gui::EventCounter<QPushButton> paints(QEvent::Paint);
    QWidget other;
    other.resize(50, 50);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    OnScreen();
    form->Peer()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form->Peer()));
    OnScreen();
    EXPECT_EQ(paints.Count(), 0);
}

// A row of children that appears in a layer of its own repaints where it stands, not the whole
// window: with a hundred thousand tiles below it, that drew every one of them again.
TEST_F(ChildLayersTest, ARowThatAppearsRepaintsNoChildBesideIt)
{
    for (int i = 0; i < ChildLayers::LayerSize + 10; ++i)
        Add(10 + i % 200, 10);
    TButton* command = Add(260, 160);
    command->OnClick = [this](TObject*) {
        for (int i = 0; i < 6; ++i)
            Add(50 + 35 * i, 100);
    };
    const std::vector<const QWidget*> before = PeersInCreationOrder();
    Settle();
    OnScreen();

    std::vector<const QObject*> painted;
    {
        const gui::EventCounter<QPushButton> paints(QEvent::Paint);
        gui::Click(*form, {275, 175});
        OnScreen();
        painted = paints.receivers;
    }
    EXPECT_EQ(ScreenNow(), Drawn());
    for (const QObject* peer : painted) {
        if (peer != command->Peer()) {
            EXPECT_EQ(std::count(before.begin(), before.end(), peer), 0) << "a child beside the row was repainted";
        }
    }
    EXPECT_GE(painted.size(), 6U);
}

// Each child that appears reaches the screen, on the form itself or in a layer, whether it
// appears with its layer or on its own.
TEST_F(ChildLayersTest, ChildrenThatAppearReachTheScreen)
{
    for (const int before : {0, ChildLayers::DirectChildren}) {
        SCOPED_TRACE(before);
        for (int i = 0; i < before; ++i)
            Add();
        Settle();
        // A handler's row of children, each at its own place.
        TButton* command = Add(260, 160);
        command->OnClick = [this](TObject*) {
            for (int i = 0; i < 6; ++i)
                Add(50 + 35 * i, 100);
        };
        gui::Click(*form, {275, 175});
        const QImage withRow = OnScreen();
        EXPECT_EQ(withRow, Drawn());

        // One of them hidden and shown again.
        TButton* middle = buttons[buttons.size() - 3];
        middle->SetVisible(false);
        EXPECT_NE(OnScreen(), withRow);
        middle->SetVisible(true);
        EXPECT_EQ(OnScreen(), withRow);

        // And each that goes leaves the screen, with its layer.
        while (!buttons.empty())
            Remove(buttons.size() - 1);
        Settle();
        EXPECT_EQ(OnScreen(), Drawn());
    }
}

} // namespace
