#pragma once
// A key that only T can make. A class that lets one other class make one call into it takes a
// Badge<T> in that call, instead of opening all of itself to T as a friend: the call is public,
// and yet no one but T can make it.
//
// A badge proves who the caller is at the call alone: T makes it in the call's arguments
// (`Insert({}, this)`), and it cannot be copied or moved, so that no one can keep it for later or
// hand it on to a third class.

template <class T>
class Badge {
public:
    Badge(const Badge&) = delete;
    Badge(Badge&&) = delete;
    Badge& operator=(const Badge&) = delete;
    Badge& operator=(Badge&&) = delete;

private:
    friend T;
    Badge() = default;
};
