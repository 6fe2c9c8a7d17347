#pragma once
// A setting that a control takes from its parent while its Parent* flag is on (ParentFont,
// ParentShowHint, ParentBiDiMode). Giving the control a value of its own turns the flag off.

#include <utility>

template <class T>
class TInherited {
public:
    template <class... Args>
    explicit TInherited(Args&&... args) : value_(std::forward<Args>(args)...) {}

    const T& Value() const { return value_; }
    // The value itself, for a setting that tells of its own changes (a font); such a change
    // turns the flag off unless it comes from Follow.
    T& Value() { return value_; }

    bool FromParent() const { return fromParent_; }
    void SetFromParent(bool value) { fromParent_ = value; }
    // True while Follow is taking the parent's value.
    bool Following() const { return following_; }

    // The control's own value; true if the value changed.
    bool Set(const T& value)
    {
        fromParent_ = false;
        return Take(value);
    }
    // Takes the parent's value while the flag is on; true if the value changed.
    bool Follow(const T& parentValue)
    {
        if (!fromParent_)
            return false;
        following_ = true;
        const bool changed = Take(parentValue);
        following_ = false;
        return changed;
    }

private:
    bool Take(const T& value)
    {
        if (value_ == value)
            return false;
        // A font keeps whoever listens to it, so it takes the values and not the whole object.
        if constexpr (requires { value_.Assign(value); })
            value_.Assign(value);
        else
            value_ = value;
        return true;
    }

    T value_;
    bool fromParent_ = true;
    bool following_ = false;
};
