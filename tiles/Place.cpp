#include "tiles/Place.h"

#include "board/BoardGrid.h"
#include "platform/controls/Control.h"

#include <cstdint>

namespace {

// The index of the band that offset falls in, bands of the given widths laid end to end from 0.
template <int N>
int BandAt(const int (&widths)[N], std::int64_t offset)
{
    for (int i = 0; i < N; ++i) {
        offset -= widths[i];
        if (offset < 0)
            return i;
    }
    return N - 1;
}

bool Within(std::int64_t value, std::int64_t from, std::int64_t length)
{
    return value >= from && value < from + length;
}

} // namespace

std::string PlaceOnBoard(const TControl& tile, const BoardLayout& layout)
{
    using namespace board_grid;
    // Wide, as a loaded tile may stand anywhere in the int range and have any size.
    const std::int64_t left = tile.Left(), top = tile.Top();
    const std::int64_t right = left + tile.Width(), bottom = top + tile.Height();
    const std::int64_t width = layout.client.width(), height = layout.client.height();
    if (right <= 0 || bottom <= 0 || left >= width || top >= height)
        return "au\xDF" "erhalb des Fensters";
    if (left < 0 || top < 0 || right > width || bottom > height)
        return "teilweise au\xDF" "erhalb des Fensters";
    // The pixel under the centre, then the same in the board picture's own pixels.
    const std::int64_t x = left + tile.Width() / 2, y = top + tile.Height() / 2;
    const std::int64_t bx = x - layout.board.x(), by = y - layout.board.y();
    if (Within(bx, 0, kWidth) && Within(by, 0, kCheckerboardHeight))
        return std::string("Feld ") + static_cast<char>('A' + BandAt(kColumnWidths, bx))
            + static_cast<char>('1' + BandAt(kRowHeights, by));
    if (Within(bx, 0, kWidth) && Within(by, kLineTop, kHeight - kLineTop))
        return "auf der Leiste unter dem Spielfeld";
    if (Within(x, layout.banner.x(), kBannerWidth) && Within(y, layout.banner.y(), kBannerHeight))
        return "auf dem Titelbanner";
    return "neben dem Spielfeld";
}
