#include "platform/controls/Button.h"
#include "tiles/Place.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

// The window as the design lays it out: the banner at 27, 0, the board at 32, 72.
const BoardLayout kDesign{{32, 72}, {27, 0}, {658, 394}};

struct PlaceCase {
    int left, top, width, height;
    const char* place;
};

// Each case names the pixel under the tile's centre in the board picture's own pixels where
// that is on the board: a 30-pixel tile's centre is 15 right of and below its corner.
const PlaceCase kPlaces[] = {
    {30, 30, 30, 30, "auf dem Titelbanner"},                 // a dealt tile
    {33, 90, 30, 30, "Feld A1"},                             // board 16, 33
    {17, 57, 30, 30, "Feld A1"},                             // board 0, 0: the first pixel
    {53, 57, 30, 30, "Feld A1"},                             // board 36, 0: A's last column
    {54, 57, 30, 30, "Feld B1"},                             // board 37, 0
    {17, 96, 30, 30, "Feld A1"},                             // board 0, 39: row 1's last
    {17, 97, 30, 30, "Feld A2"},                             // board 0, 40
    {307, 187, 30, 30, "Feld H4"},                           // board 290, 130
    {611, 333, 30, 30, "Feld O7"},                           // board 594, 276: the last pixel
    {612, 333, 30, 30, "neben dem Spielfeld"},               // board 595: the background beside it
    {611, 334, 30, 30, "auf der Leiste unter dem Spielfeld"}, // board 277: the black line
    {385, 355, 30, 30, "auf der Leiste unter dem Spielfeld"}, // the strip
    {0, 185, 30, 30, "neben dem Spielfeld"},                 // left of the board
    {285, 52, 30, 30, "neben dem Spielfeld"},                // between banner and board
    {12, 0, 30, 30, "auf dem Titelbanner"},                  // centre at 27: the banner's first column
    {11, 0, 30, 30, "neben dem Spielfeld"},
    {300, 150, 40, 20, "Feld H3"},                           // its own size: centre 320, 160
    {628, 364, 30, 30, "neben dem Spielfeld"},               // the bottom-right corner, inside
    {-1, 100, 30, 30, "teilweise au\xDF" "erhalb des Fensters"},
    {629, 100, 30, 30, "teilweise au\xDF" "erhalb des Fensters"},
    {100, 365, 30, 30, "teilweise au\xDF" "erhalb des Fensters"},
    {100, -29, 30, 30, "teilweise au\xDF" "erhalb des Fensters"},
    {0, 0, 700, 30, "teilweise au\xDF" "erhalb des Fensters"}, // wider than the window
    {-30, 100, 30, 30, "au\xDF" "erhalb des Fensters"},
    {658, 100, 30, 30, "au\xDF" "erhalb des Fensters"},
    {100, 394, 30, 30, "au\xDF" "erhalb des Fensters"},
    {INT_MAX, INT_MAX, 30, 30, "au\xDF" "erhalb des Fensters"},
    {INT_MIN, INT_MIN, INT_MAX, INT_MAX, "au\xDF" "erhalb des Fensters"},
};

TEST(PlaceOnBoard, NamesTheSquareUnderTheCentreElseThePartOfTheWindow)
{
    TButton tile(nullptr);
    for (const PlaceCase& c : kPlaces) {
        tile.SetBounds(c.left, c.top, c.width, c.height);
        EXPECT_EQ(PlaceOnBoard(tile, kDesign), c.place) << c.left << ", " << c.top << " " << c.width << "x" << c.height;
    }
}

TEST(PlaceOnBoard, FollowsThePicturesWhereTheyStand)
{
    // As on a screen where the design is scaled: the pictures move, their pixels do not grow.
    const BoardLayout scaled{{48, 108}, {40, 0}, {987, 591}};
    TButton tile(nullptr);
    tile.SetBounds(48 - 15, 108 - 15, 30, 30);
    EXPECT_EQ(PlaceOnBoard(tile, scaled), "Feld A1");
    tile.SetBounds(48 + 594 - 15, 108 + 276 - 15, 30, 30);
    EXPECT_EQ(PlaceOnBoard(tile, scaled), "Feld O7");
    tile.SetBounds(48 + 595 - 15, 108 - 15, 30, 30);
    EXPECT_EQ(PlaceOnBoard(tile, scaled), "neben dem Spielfeld");
}

} // namespace
