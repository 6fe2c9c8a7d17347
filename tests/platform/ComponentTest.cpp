#include "platform/Button.h"
#include "platform/Exceptions.h"
#include "platform/Form.h"
#include "platform/Text.h"

#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

std::vector<TComponent*> ListOf(const TComponent& owner)
{
    std::vector<TComponent*> list;
    for (int i = 0; i < owner.ComponentCount(); ++i)
        list.push_back(owner.Components(i));
    return list;
}

// Counts its own destructions, to see the order in which an owner destroys what it owns.
class Tracked : public TComponent {
public:
    Tracked(TComponent* owner, std::vector<int>& log, int id) : TComponent(owner), log_(log), id_(id) {}
    ~Tracked() override { log_.push_back(id_); }

private:
    std::vector<int>& log_;
    int id_;
};

TEST(ComponentList, CreatingAppendsAndDestroyingClosesTheGap)
{
    TComponent owner(nullptr);
    auto* a = new TComponent(&owner);
    auto* b = new TComponent(&owner);
    auto* c = new TComponent(&owner);
    EXPECT_EQ(ListOf(owner), (std::vector<TComponent*>{a, b, c}));
    delete b;
    EXPECT_EQ(ListOf(owner), (std::vector<TComponent*>{a, c}));
    EXPECT_EQ(c->Owner(), &owner);
}

TEST(ComponentList, OwnerDestroysWhatItOwnsFromLastToFirst)
{
    std::vector<int> log;
    {
        TComponent owner(nullptr);
        for (int id = 1; id <= 4; ++id)
            new Tracked(&owner, log, id);
    }
    EXPECT_EQ(log, (std::vector<int>{4, 3, 2, 1}));
}

TEST(ComponentName, IdentifierAndUniquenessAreChecked)
{
    TComponent owner(nullptr);
    auto* first = new TComponent(&owner);
    first->SetName("Stein");
    auto* second = new TComponent(&owner);

    struct Case {
        const char* name;
        const char* failure; // nullptr: accepted
    };
    const Case cases[] = {
        {"_ok1", nullptr},
        {"1Stein", "''1Stein'' ist kein gültiger Komponentenname"},
        {"mit Leer", "''mit Leer'' ist kein gültiger Komponentenname"},
        {"STEIN", "Eine Komponente mit der Bezeichnung STEIN existiert bereits"},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.failure) {
            try {
                second->SetName(c.name);
                ADD_FAILURE() << "accepted";
            } catch (const EComponentError& e) {
                EXPECT_EQ(std::string(e.what()), c.failure);
            }
        } else {
            EXPECT_NO_THROW(second->SetName(c.name));
            EXPECT_EQ(second->Name(), c.name);
        }
    }
    EXPECT_EQ(owner.FindComponent("stein"), first);
}

TEST(ControlFont, ChangingTheFontTurnsParentFontOffAndParentChangesReachFollowers)
{
    TForm form(nullptr);
    form.Font().SetName("Parent Font");
    auto* follower = new TButton(&form);
    auto* own = new TButton(&form);
    follower->SetParent(&form);
    own->SetParent(&form);
    own->Font().SetHeight(-20);

    EXPECT_TRUE(follower->ParentFont());
    EXPECT_FALSE(own->ParentFont());
    form.Font().SetHeight(-15);
    EXPECT_EQ(follower->Font().Height(), -15);
    EXPECT_EQ(follower->Font().Name(), "Parent Font");
    EXPECT_EQ(own->Font().Height(), -20);
}

TEST(WinControl, TabOrderIsThePlaceInTheParentsListAndMinusOneWithoutParent)
{
    TForm form(nullptr);
    auto* a = new TButton(&form);
    auto* b = new TButton(&form);
    auto* c = new TButton(&form);
    EXPECT_EQ(a->TabOrder(), -1);
    for (TButton* button : {a, b, c})
        button->SetParent(&form);
    EXPECT_EQ(c->TabOrder(), 2);
    c->SetTabOrder(0);
    EXPECT_EQ((std::vector<int>{a->TabOrder(), b->TabOrder(), c->TabOrder()}), (std::vector<int>{1, 2, 0}));
    delete c;
    EXPECT_EQ(a->TabOrder(), 0);
    EXPECT_EQ(b->TabOrder(), 1);

    // While loading, a value is only stored; the control joins at the end when it gets a parent.
    auto* loaded = new TButton(&form);
    loaded->BeginLoading();
    loaded->SetTabOrder(0);
    loaded->EndLoading();
    loaded->SetParent(&form);
    EXPECT_EQ(loaded->TabOrder(), 2);
}

TEST(WinControl, PeerOnlyOnceTheParentIsShownAndGoneWithTheControl)
{
    auto form = std::make_unique<TForm>(nullptr);
    form->SetClientWidth(100);
    form->SetClientHeight(100);
    auto* early = new TButton(form.get());
    early->SetParent(form.get());
    auto* orphan = new TButton(form.get());
    EXPECT_FALSE(early->HandleAllocated());

    form->Show();
    EXPECT_TRUE(early->HandleAllocated());
    EXPECT_FALSE(orphan->HandleAllocated());

    auto* late = new TButton(form.get());
    late->SetParent(form.get());
    ASSERT_TRUE(late->HandleAllocated());
    // A control that gets its parent later lies above every earlier sibling.
    const QObjectList& stack = form->Peer()->children();
    EXPECT_GT(stack.indexOf(late->Peer()), stack.indexOf(early->Peer()));

    QPointer<QWidget> peer = late->Peer();
    delete late;
    EXPECT_TRUE(peer.isNull());
}

TEST(Text, CaptionBytesAreWindows1252)
{
    const std::string bytes = "\x80\xC4\xD6\xDC\xDF\x41";
    EXPECT_EQ(FromWindows1252(bytes), QString::fromUtf8("€ÄÖÜßA"));
    EXPECT_EQ(ToWindows1252(FromWindows1252(bytes)), bytes);
}

} // namespace

namespace {

TEST(FormScaling, ADesignWhoseZeroMeasuresOtherwiseIsScaledByTheRatioButPicturesKeepTheirPixels)
{
    TForm form(nullptr);
    form.SetClientWidth(600);
    form.SetClientHeight(400);
    const int measured = TForm::MeasureTextHeight(form.Font());
    // A design made where a "0" measured twice this screen's height shrinks to half.
    form.SetTextHeight(2 * measured);
    auto* button = new TButton(&form);
    button->SetBounds(100, 50, 80, 30);
    button->SetParent(&form);
    button->Font().SetHeight(-22);
    auto* follower = new TButton(&form);
    follower->SetParent(&form);
    form.ScaleForScreen();
    EXPECT_EQ(form.ClientWidth(), 300);
    EXPECT_EQ(form.ClientHeight(), 200);
    EXPECT_EQ((std::vector<int>{button->Left(), button->Top(), button->Width(), button->Height()}),
        (std::vector<int>{50, 25, 40, 15}));
    EXPECT_EQ(button->Font().Height(), -11);
    EXPECT_TRUE(follower->ParentFont());

    // Measured as designed: nothing changes.
    form.ScaleForScreen();
    EXPECT_EQ(form.ClientWidth(), 300);
}

} // namespace
