#pragma once
// A component: something with an owner, a name, and an ordered list of the components it owns.
// Creating a component appends it to its owner's list; destroying it takes it out at once, so
// the entries behind it move up by one. An owner destroys what it owns from last to first.

#include "platform/core/Types.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

template <class T>
class TComponentRef;

class TComponent : public TObject {
public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    std::string ClassName() const override { return "TComponent"; }

    TComponent* Owner() const { return owner_; }
    int ComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent* Components(int index) const { return components_.at(static_cast<std::size_t>(index)); }
    // The owned component of that name, compared without regard to the case of A to Z.
    TComponent* FindComponent(const std::string& name) const;

    const std::string& Name() const { return name_; }
    // Checks that the name is an identifier and that no other component of the owner bears it.
    virtual void SetName(const std::string& value);

    int Tag() const { return tag_; }
    void SetTag(int value) { tag_ = value; }

    // While a component is being read from a stream, some properties only store their value.
    bool Loading() const { return loading_; }
    void BeginLoading() { loading_ = true; }
    void EndLoading() { loading_ = false; }

protected:
    // Destroys every owned component, from the last to the first. Derived destructors call it
    // first, while the whole object is still there for the owned ones to detach from.
    void DestroyComponents();

private:
    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);
    // Shared by every TComponentRef to this component and cleared when it is destroyed; made
    // only once someone asks.
    const std::shared_ptr<TComponent*>& LifetimeCell();
    template <class T>
    friend class TComponentRef;

    std::shared_ptr<TComponent*> lifetime_;
    TComponent* owner_ = nullptr;
    std::vector<TComponent*> components_;
    // The named ones among them, by their name in lower case: a record of a save may name each
    // of its tiles, and each new name is checked against all of the owner's.
    std::unordered_map<std::string, TComponent*> namedComponents_;
    std::string name_;
    int tag_ = 0;
    bool loading_ = false;
};

bool IsValidIdent(const std::string& name);
// Equal but for the case of A to Z.
bool SameText(std::string_view a, std::string_view b);
