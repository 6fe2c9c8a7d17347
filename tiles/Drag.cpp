// Dragging a tile: the press stores the grab point, each move puts the tile so that the grab
// point lies under the pointer again, the release ends the drag.

#include "app/Lettrino1.h"
#include "tiles/Spielstein.h"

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
    tile->SetLeft(tile->Left() + X - XStart);
    tile->SetTop(tile->Top() + Y - YStart);
}

void TLettrino1::SpielsteinMouseUp(TObject*, TMouseButton, TShiftState, int, int)
{
    Ziehen = false;
}
