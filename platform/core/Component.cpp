/*
 * Keeps ownership and names in step. A component enters its owner's list when constructed and
 * leaves it in its destructor, while SetName and RemoveComponent keep the owner's name index
 * current. Index keys come from NameKey, so names that differ only in the case of A to Z collide.
 */
#include "platform/core/Component.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"

#include <algorithm>

namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
bool IsIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsIdentChar(char c) { return IsIdentStart(c) || (c >= '0' && c <= '9'); }

// The key of a name among its owner's: the same for names that SameText finds equal.
std::string NameKey(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) { return LowerAscii(c); });
    return lower;
}

} // namespace

bool SameText(std::string_view a, std::string_view b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

bool IsValidIdent(const std::string& name)
{
    return !name.empty() && IsIdentStart(name.front()) && std::all_of(name.begin() + 1, name.end(), IsIdentChar);
}

TComponent::TComponent(TComponent* AOwner)
{
    if (AOwner)
        AOwner->InsertComponent(this);
}

TComponent::~TComponent()
{
    DestroyComponents();
    if (owner_)
        owner_->RemoveComponent(this);
    // The references share this cell and may outlive the component, so clearing it turns them all
    // null at once.
    if (lifetime_)
        *lifetime_ = nullptr;
}

const std::shared_ptr<TComponent*>& TComponent::LifetimeCell()
{
    if (!lifetime_)
        lifetime_ = std::make_shared<TComponent*>(this);
    return lifetime_;
}

void TComponent::DestroyComponents()
{
    // Each deleted component takes itself off the list through RemoveComponent, which is what ends
    // this loop.
    while (!components_.empty())
        delete components_.back();
}

void TComponent::InsertComponent(TComponent* component)
{
    components_.push_back(component);
    component->owner_ = this;
}

void TComponent::RemoveComponent(TComponent* component)
{
    // Components are mostly destroyed from the end, so search from there.
    auto it = std::find(components_.rbegin(), components_.rend(), component);
    // The base of a reverse iterator lies one past its element, hence the step by next.
    if (it != components_.rend())
        components_.erase(std::next(it).base());
    if (!component->name_.empty())
        namedComponents_.erase(NameKey(component->name_));
    component->owner_ = nullptr;
}

TComponent* TComponent::FindComponent(const std::string& name) const
{
    if (name.empty())
        return nullptr;
    const auto it = namedComponents_.find(NameKey(name));
    return it == namedComponents_.end() ? nullptr : it->second;
}

void TComponent::SetName(const std::string& value)
{
    if (value == name_)
        return;
    // Both checks come before any change, so a throw leaves the old name and the index intact.
    if (!value.empty() && !IsValidIdent(value))
        throw EComponentError(Format(msg::InvalidComponentName, {FromWindows1252(value).toStdString()}));
    if (owner_ && !value.empty()) {
        TComponent* other = owner_->FindComponent(value);
        // Changing "Edit1" to "EDIT1" finds this component itself, which is no duplicate.
        if (other && other != this)
            throw EComponentError(Format(msg::DuplicateComponentName, {value}));
    }
    if (owner_) {
        // The old key must go first: for "Edit1" to "EDIT1" both keys are "edit1", and erasing
        // last would drop the new entry.
        if (!name_.empty())
            owner_->namedComponents_.erase(NameKey(name_));
        if (!value.empty())
            owner_->namedComponents_[NameKey(value)] = this;
    }
    name_ = value;
}
