// What dealing and loading share: taking every tile off the window, and wiring a new tile to
// the window's drag handlers.

#include "tiles/Tiles.h"

#include "app/Lettrino1.h"
#include "tiles/Spielstein.h"

void RemoveAllTiles(TLettrino1& window)
{
    // From the last entry down, so the entries not yet visited keep their places.
    for (int k = window.ComponentCount() - 1; k >= 0; --k)
        if (IsTile(window.Components(k)))
            delete window.Components(k);
}

void BindTileHandlers(TLettrino1& window, TSpielstein& tile)
{
    tile.OnMouseDown = [&window](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        window.SpielsteinMouseDown(s, b, sh, x, y);
    };
    tile.OnMouseUp = [&window](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        window.SpielsteinMouseUp(s, b, sh, x, y);
    };
    tile.OnMouseMove = [&window](TObject* s, TShiftState sh, int x, int y) { window.SpielsteinMouseMove(s, sh, x, y); };
}
