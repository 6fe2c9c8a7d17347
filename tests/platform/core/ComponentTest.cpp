/*
 * Checks the ownership tree of components: the order of an owner's list, the order of destruction,
 * the rules for names, and references that notice when their component dies. Components are
 * created with new and handed to an owner on the stack, which destroys those still alive when it
 * goes out of scope. A test deletes one by hand only to see it leave the list, free its name or
 * clear its references.
 */
#include "platform/core/Component.h"
#include "platform/core/ComponentRef.h"
#include "platform/core/Exceptions.h"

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
    // The log is held by reference and written to in the destructor, so it must outlive the owner
    // as well as the component.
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
    // Declared outside the block, because the entries are written while the owner is being
    // destroyed at the block's end.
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
    // The cases run in order on the same component, so an accepted name stays until the next
    // accepted one. STEIN is refused because first is called Stein and case does not count; the
    // empty name is accepted and leaves the component without one.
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
    // The refused STEIN must not have disturbed the lookup, which ignores case as well.
    EXPECT_EQ(owner.FindComponent("stein"), first);
}

TEST(ComponentName, ANameIsFreeOnceItsBearerIsRenamedOrDestroyedAndOnlyAmongOneOwnersComponents)
{
    TComponent owner(nullptr);
    TComponent otherOwner(nullptr);
    auto* renamed = new TComponent(&owner);
    auto* destroyed = new TComponent(&owner);
    auto* elsewhere = new TComponent(&otherOwner);
    renamed->SetName("Alt");
    destroyed->SetName("Weg");
    elsewhere->SetName("Neu");

    renamed->SetName("Neu"); // another owner's component may bear it
    renamed->SetName("NEU"); // a component may change the case of its own name
    delete destroyed;
    // Renaming gave up Alt and destruction gave up Weg, so neither may be found any longer.
    EXPECT_EQ(owner.FindComponent("alt"), nullptr);
    EXPECT_EQ(owner.FindComponent("neu"), renamed);
    EXPECT_EQ(owner.FindComponent("weg"), nullptr);

    auto* later = new TComponent(&owner);
    EXPECT_NO_THROW(later->SetName("alt"));
    EXPECT_NO_THROW(later->SetName("Weg"));
    // Moving on from alt to Weg freed alt again, although its bearer is still alive.
    EXPECT_EQ(owner.FindComponent("ALT"), nullptr);
    EXPECT_EQ(owner.FindComponent("WEG"), later);
    EXPECT_THROW(later->SetName("neu"), EComponentError);
    EXPECT_EQ(later->Name(), "Weg"); // a refused name leaves the old one
    // An empty name releases NEU, so the name refused to later just above is now accepted.
    renamed->SetName("");
    EXPECT_NO_THROW(later->SetName("neu"));
    // The same name under the other owner was untouched by all of this.
    EXPECT_EQ(otherOwner.FindComponent("Neu"), elsewhere);
}

TEST(ComponentRef, TurnsNullOnceTheComponentIsDestroyedWhereverItIsHeld)
{
    TComponent owner(nullptr);
    auto* kept = new TComponent(&owner);
    auto* gone = new TComponent(&owner);
    const TComponentRef<TComponent> toKept(kept);
    const TComponentRef<TComponent> toGone(gone);
    // A copy has to be cleared along with the original, though it was never made from the
    // component directly.
    const TComponentRef<TComponent> again = toGone;
    EXPECT_EQ(toGone.Get(), gone);
    delete gone;
    EXPECT_FALSE(toGone);
    EXPECT_FALSE(again);
    EXPECT_EQ(toKept.Get(), kept);
    EXPECT_FALSE(TComponentRef<TComponent>());
}

} // namespace
