/*
 * Bounds a control's geometry and font size for its peer, treating the two axes of a rectangle
 * separately and clamping end points, not lengths.
 */
#include "platform/controls/PeerLimits.h"

#include <algorithm>

namespace {

// One side of the rectangle: its start and length within 0 to extent, widened by the margin.
void ClampSpan(std::int64_t start, std::int64_t length, int extent, int& clampedStart, int& clampedLength)
{
    const std::int64_t low = -kPeerMargin;
    const std::int64_t high = std::max(0, extent) + std::int64_t{kPeerMargin};
    const std::int64_t first = std::clamp<std::int64_t>(start, low, high);
    // The end comes from the unclamped start, added in 64 bits so that it cannot overflow: start
    // -3000, length 5000, extent 800 give -1024 and 1824, so 2848 long.
    const std::int64_t last = std::clamp<std::int64_t>(start + std::max<std::int64_t>(0, length), low, high);
    clampedStart = static_cast<int>(first);
    clampedLength = static_cast<int>(last - first);
}

} // namespace

QRect PeerRect(int left, int top, int width, int height, QSize area)
{
    int x = 0, y = 0, w = 0, h = 0;
    ClampSpan(left, width, area.width(), x, w);
    ClampSpan(top, height, area.height(), y, h);
    return QRect(x, y, w, h);
}

int PeerFontPixels(std::int64_t pixels)
{
    return static_cast<int>(std::clamp<std::int64_t>(pixels, 1, kPeerFontPixelLimit));
}
