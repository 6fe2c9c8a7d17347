/*
 * Exercises ownership among components: creation enters a component in its owner's list,
 * destruction takes it out, and an owner destroys what is left. Names are checked against the same
 * owner's other components, and references notice when their target goes. Components made with new
 * are therefore deleted here only where a test is about that.
 */
#include "platform/Component.h"
#include "platform/ComponentRef.h"
#include "platform/Exceptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
    // Keeps a reference to the log, which must outlive the component because the destructor still
    // writes to it.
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
    // Declared outside the block, so that it is still there when the owner's end destroys the four
    // components.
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
    // The cases run in order on the same component. "STEIN" clashes with the first one's "Stein"
    // because case does not count, while an empty name is accepted.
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

TEST(ComponentRef, TurnsNullOnceTheComponentIsDestroyedWhereverItIsHeld)
{
    TComponent owner(nullptr);
    auto* kept = new TComponent(&owner);
    auto* gone = new TComponent(&owner);
    const TComponentRef<TComponent> toKept(kept);
    const TComponentRef<TComponent> toGone(gone);
    // A copy must follow the component by itself: deleting it empties both references, while the
    // one to its sibling stays.
    const TComponentRef<TComponent> again = toGone;
    EXPECT_EQ(toGone.Get(), gone);
    delete gone;
    EXPECT_FALSE(toGone);
    EXPECT_FALSE(again);
    EXPECT_EQ(toKept.Get(), kept);
    EXPECT_FALSE(TComponentRef<TComponent>());
}

} // namespace
