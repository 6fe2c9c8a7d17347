#pragma once
// A reference to a component that turns null once the component is destroyed. Code that calls
// out to program code and then goes on holds one, to learn whether what it was working on
// survived the call.

#include "platform/core/Component.h"

#include <memory>

template <class T>
class TComponentRef {
public:
    TComponentRef() = default;
    TComponentRef(T* component) : cell_(component ? component->LifetimeCell() : nullptr) {}

    T* Get() const { return cell_ ? static_cast<T*>(*cell_) : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }

private:
    std::shared_ptr<TComponent*> cell_;
};
