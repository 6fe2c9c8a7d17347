#include "tiles/Tiles.h"

#include "tiles/Spielstein.h"

void RemoveAllTiles(TComponent& owner)
{
    // From the last entry down, so the entries not yet visited keep their places.
    for (int k = owner.ComponentCount() - 1; k >= 0; --k)
        if (IsTile(owner.Components(k)))
            delete owner.Components(k);
}
