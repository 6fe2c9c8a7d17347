#include "tiles/KeyMove.h"

#include "platform/controls/Control.h"

#include <algorithm>
#include <cstdint>
#include <limits>

int SteppedWithin(int place, int size, int step, int area)
{
    // Wide, as a loaded tile may stand anywhere in the int range and have any size.
    const std::int64_t from = place;
    const std::int64_t to = from + step;
    std::int64_t result = to;
    if (step > 0)
        result = std::min(to, std::max(from, std::int64_t{area} - size));
    else if (step < 0)
        result = std::max(to, std::min(from, std::int64_t{0}));
    return static_cast<int>(std::clamp<std::int64_t>(result, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void MoveByKey(TControl& control, TArrowKey key, bool onePixel, int areaWidth, int areaHeight)
{
    const bool across = key == TArrowKey::Left || key == TArrowKey::Right;
    const int size = across ? control.Width() : control.Height();
    // A size of 0 or less would make a step that goes nowhere or the wrong way.
    const int length = onePixel ? 1 : std::max(size, 1);
    const int step = (key == TArrowKey::Left || key == TArrowKey::Up) ? -length : length;
    if (across)
        control.SetLeft(SteppedWithin(control.Left(), size, step, areaWidth));
    else
        control.SetTop(SteppedWithin(control.Top(), size, step, areaHeight));
}
