/*
 * Checks the arithmetic of moves by key: SteppedWithin alone on a table of numbers, then MoveByKey
 * on a button without an owner. A step stops where the control meets the edge of the area, and a
 * control already past an edge can only come back.
 */
#include "tiles/KeyMove.h"

#include "platform/controls/Button.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

struct StepCase {
    int place, size, step, area, expected;
    const char* what;
};

// The farthest place inside is area minus size, here 658 - 30 = 628: from 620 a step of 30 would
// reach 650 and stops at 628. A place already beyond, such as 640, is not pulled in to 628 but
// stays, while a step of -30 takes it to 610. The last rows use values where place + step or area
// - size does not fit an int.
const StepCase kSteps[] = {
    {30, 30, 30, 658, 60, "a step inside"},
    {60, 30, -30, 658, 30, "a step back"},
    {620, 30, 30, 658, 628, "stops at the far edge"},
    {628, 30, 30, 658, 628, "at the far edge: nothing"},
    {628, 30, 1, 658, 628, "a pixel past the far edge: nothing"},
    {10, 30, -30, 658, 0, "stops at the near edge"},
    {0, 30, -1, 658, 0, "a pixel past the near edge: nothing"},
    {640, 30, 30, 658, 640, "partly out beyond: no further"},
    {640, 30, -30, 658, 610, "partly out beyond: back in by a whole step"},
    {-10, 30, -30, 658, -10, "partly out before: no further"},
    {-10, 30, 30, 658, 20, "partly out before: back in by a whole step"},
    {-10, 30, 1, 658, -9, "partly out before: back in by a pixel"},
    {2000, 30, -30, 658, 1970, "wholly out: back a step at a time"},
    {0, 700, 30, 658, 0, "larger than the area: stays"},
    {0, 700, -30, 658, 0, "larger than the area: stays either way"},
    {INT_MAX, 30, 1, 658, INT_MAX, "at the end of the int range"},
    {INT_MIN, 30, -30, 658, INT_MIN, "at the start of the int range"},
    {INT_MIN, 30, 30, 658, INT_MIN + 30, "from the start of the int range, back in"},
    {INT_MAX, INT_MIN, 1, 658, INT_MAX, "no overflow with any size"},
};

TEST(SteppedWithin, StopsAtTheEdgesAndComesBackFreely)
{
    for (const StepCase& c : kSteps)
        EXPECT_EQ(SteppedWithin(c.place, c.size, c.step, c.area), c.expected) << c.what;
}

TEST(MoveByKey, StepsByTheOwnWidthOrHeightOrAPixelAndChangesOneCoordinate)
{
    TButton tile(nullptr);
    tile.SetBounds(100, 100, 30, 20);
    struct {
        TArrowKey key;
        bool onePixel;
        int left, top;
    } const steps[] = {
        {TArrowKey::Right, false, 130, 100}, {TArrowKey::Down, false, 130, 120}, {TArrowKey::Left, false, 100, 120},
        {TArrowKey::Up, false, 100, 100},    {TArrowKey::Right, true, 101, 100}, {TArrowKey::Down, true, 101, 101},
        {TArrowKey::Left, true, 100, 101},   {TArrowKey::Up, true, 100, 100},
    };
    // The button is not reset between rows, so their order matters: Right adds the width, 100 to
    // 130, then Down adds the height, 100 to 120.
    for (const auto& s : steps) {
        MoveByKey(tile, s.key, s.onePixel, 658, 394);
        EXPECT_EQ(tile.Left(), s.left);
        EXPECT_EQ(tile.Top(), s.top);
        EXPECT_EQ(tile.Width(), 30);
        EXPECT_EQ(tile.Height(), 20);
    }
    // The bottom edge of the area stops it, by its height.
    tile.SetBounds(0, 370, 30, 20);
    // A whole step would lead to 390, but the last place inside is 394 - 20 = 374.
    MoveByKey(tile, TArrowKey::Down, false, 658, 394);
    EXPECT_EQ(tile.Top(), 374);
    // A control without a size still moves, a pixel at a time.
    tile.SetBounds(50, 50, 0, 0);
    MoveByKey(tile, TArrowKey::Right, false, 658, 394);
    EXPECT_EQ(tile.Left(), 51);
}

} // namespace
