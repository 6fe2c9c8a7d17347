// Dragging a tile: the press stores the grab point, each move puts the tile so that the grab
// point lies under the pointer again, the release ends the drag.

#include "app/Lettrino1.h"
#include "tiles/Spielstein.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

// Where the tile goes along one axis, computed wide: a tile far off the window can be dragged
// past the end of the int range, and stops there.
int Dragged(int place, int pointer, int grab)
{
    const std::int64_t wide = std::int64_t{place} + pointer - grab;
    return static_cast<int>(std::clamp<std::int64_t>(wide, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

void TLettrino1::SpielsteinMouseDown(TObject*, TMouseButton, TShiftState, int X, int Y)
{
    Ziehen = true;
    XStart = X;
    YStart = Y;
}

void TLettrino1::SpielsteinMouseMove(TObject* Sender, TShiftState, int X, int Y)
{
    if (!Ziehen)
        return;
    auto* tile = dynamic_cast<TSpielstein*>(Sender);
    if (!tile)
        return;
    tile->SetLeft(Dragged(tile->Left(), X, XStart));
    tile->SetTop(Dragged(tile->Top(), Y, YStart));
}

void TLettrino1::SpielsteinMouseUp(TObject*, TMouseButton, TShiftState, int, int)
{
    Ziehen = false;
}
