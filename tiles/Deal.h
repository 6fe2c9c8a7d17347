#pragma once
// Dealing: a fresh row of twenty random letter tiles across the title banner.

#include "tiles/Tiles.h"

class TWinControl;

// Seeds the random generator from the clock, then makes twenty tiles owned by the window and
// shown on it, each a random letter from A to Z, 30 by 30 pixels, side by side at y 30 from
// x 30 on, and gives each its handlers. The tiles already there stay, beneath the new row.
void DealRow(TWinControl& window, const TileHandlerBinding& bindHandlers);
