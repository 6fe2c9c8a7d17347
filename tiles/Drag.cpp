#include "tiles/Drag.h"

#include "platform/controls/Control.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

// Where the control goes along one axis, computed wide: a tile far off the window can be
// dragged past the end of the int range, and stops there.
int Dragged(int place, int pointer, int grab)
{
    const std::int64_t wide = std::int64_t{place} + pointer - grab;
    return static_cast<int>(std::clamp<std::int64_t>(wide, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

void FollowPointer(TControl& control, int X, int Y, int XStart, int YStart)
{
    control.SetLeft(Dragged(control.Left(), X, XStart));
    control.SetTop(Dragged(control.Top(), Y, YStart));
}
