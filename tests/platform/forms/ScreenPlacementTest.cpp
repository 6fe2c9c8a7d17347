/*
 * Checks where a window's frame is put on the available area of a screen, as a table of frames and
 * areas with the corner wanted for each. The frame keeps its designed corner if it fits there.
 * Otherwise it is pulled back from the far edges, but never beyond the near ones, so a frame too
 * large for the area starts at its top left.
 */
#include "platform/forms/ScreenPlacement.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

// A corner as gtest prints it.
std::pair<int, int> Corner(QPoint point) { return {point.x(), point.y()}; }

// The designed window, 136,148 and 658 x 394 at scale 1, framed by a window manager (4 pixels a
// side, a title bar of 22) or not, on the available area of screens small and large.
TEST(ScreenPlacement, AFrameStaysAtItsDesignedPlaceWhereItFitsElseAsNearAsItCanWithItsCornerOnTheScreen)
{
    const QPoint designed(136, 148);
    const QSize bare(658, 394);
    // Each side adds 4 to the width, 658 + 8 = 666; the title bar and the bottom edge add 22 + 4
    // to the height, 394 + 26 = 420.
    const QSize framed(666, 420);
    // Across and down are worked out separately. Framed on 640 x 480, 640 - 666 = -26 is raised to
    // the left edge 0, while 480 - 420 = 60 stands. The areas of 794 x 542 and 793 x 541 pin the
    // far edge to the pixel: 794 - 658 = 136 just fits. With no area to go by, the designed corner
    // is kept.
    struct Case {
        const char* what;
        QSize frame;
        QRect available;
        std::pair<int, int> wanted;
    } cases[] = {
        {"a screen of 1024 x 768", bare, {0, 0, 1024, 768}, {136, 148}},
        {"framed, on 1024 x 768", framed, {0, 0, 1024, 768}, {136, 148}},
        {"a screen that it fills to its far edges exactly", bare, {0, 0, 794, 542}, {136, 148}},
        {"one pixel short of that each way", bare, {0, 0, 793, 541}, {135, 147}},
        {"720 x 500: pulled back from the far edges", bare, {0, 0, 720, 500}, {62, 106}},
        {"framed, on 720 x 500", framed, {0, 0, 720, 500}, {54, 80}},
        {"640 x 480, narrower than the frame: at its left edge", framed, {0, 0, 640, 480}, {0, 60}},
        {"320 x 240, smaller than the window: the top left corner on the screen", framed, {0, 0, 320, 240}, {0, 0}},
        {"a panel of 30 above, on 1024 x 768", framed, {0, 30, 1024, 738}, {136, 148}},
        {"a panel of 30 above, on 640 x 480", framed, {0, 30, 640, 450}, {0, 60}},
        {"a panel of 30 above a screen lower than the frame", framed, {0, 30, 1024, 370}, {136, 30}},
        {"a panel of 200 at the left, over the designed place: moved right off it", bare, {200, 0, 824, 768}, {200, 148}},
        {"a panel of 200 at the left of an area narrower than the frame: the corner on the area", framed,
            {200, 0, 400, 768}, {200, 148}},
        {"a screen to the right of another, narrower than the frame", framed, {1024, 0, 600, 768}, {1024, 148}},
        {"no available area", framed, QRect(), {136, 148}},
        {"an area of no size", framed, {0, 0, 0, 0}, {136, 148}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Corner(PlaceOnScreen(designed, c.frame, c.available)), c.wanted) << c.what;
}

} // namespace
