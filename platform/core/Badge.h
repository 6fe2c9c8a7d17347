#pragma once
// A key that only T can make. A class that lets one other class make one call into it takes a
// Badge<T> in that call, instead of opening all of itself to T as a friend: the call is public,
// and yet no one but T can make it.

template <class T>
class Badge {
private:
    friend T;
    Badge() = default;
};
