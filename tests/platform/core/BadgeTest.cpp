#include "platform/core/Badge.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace {

class Key;

// A class that lets Key alone make one call into it.
class Door {
public:
    int Open(Badge<Key>) { return ++opened_; }

private:
    int opened_ = 0;
};

class Key {
public:
    static int OpenTwice(Door& door)
    {
        door.Open({});
        return door.Open({});
    }
};

// No one but Key can make one, and no one else can keep one: outside Key it cannot be copied,
// moved or assigned.
static_assert(!std::is_default_constructible_v<Badge<Key>>);
static_assert(!std::is_copy_constructible_v<Badge<Key>>);
static_assert(!std::is_move_constructible_v<Badge<Key>>);
static_assert(!std::is_copy_assignable_v<Badge<Key>>);
static_assert(!std::is_move_assignable_v<Badge<Key>>);
// And it costs nothing at the call, passed as any empty argument is.
static_assert(std::is_trivially_copyable_v<Badge<Key>>);

TEST(Badge, ItsFriendMakesOneInEachCall)
{
    Door door;
    EXPECT_EQ(Key::OpenTwice(door), 2);
}

} // namespace
