#pragma once
// What the commands that make and remove tiles share.

class TLettrino1;
class TSpielstein;

// Destroys every tile of the window, walking its component list from the last entry down.
void RemoveAllTiles(TLettrino1& window);
// Sets the tile's three mouse events to the window's drag handlers.
void BindTileHandlers(TLettrino1& window, TSpielstein& tile);
