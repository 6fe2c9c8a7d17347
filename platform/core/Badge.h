#pragma once
// A key that only T can make. A class that lets one other class make one call into it takes a
// Badge<T> in that call, instead of opening all of itself to T as a friend: the call is public,
// and yet no one but T can make it.
//
// A badge proves who the caller is at the call alone: T makes it in the call's arguments
// (`Insert({}, this)`), and no one else can copy or move it, so that the class called can neither
// keep it for later nor hand it on to a third class.

template <class T>
class Badge {
public:
    Badge& operator=(const Badge&) = delete;

private:
    friend T;
    Badge() = default;
    // The copy, and so the move, is T's alone, which can make a badge anyway. It stays trivial
    // rather than deleted, so that a badge costs nothing at the call: an argument whose copies and
    // moves are all deleted is passed through memory.
    Badge(const Badge&) = default;
};
