#include "tiles/Tiles.h"

#include "platform/application/ProgressBox.h"
#include "platform/controls/WinControl.h"
#include "tiles/Spielstein.h"

#include <optional>

void RemoveAllTiles(TComponent& owner, TProgressBox* progress)
{
    const int count = owner.ComponentCount();
    // Removing tens of thousands of tiles takes a while. Its own box cannot be cancelled; a box
    // given by a command that can be stops the removal where it is.
    std::optional<TProgressBox> own;
    if (!progress)
        progress = &own.emplace(dynamic_cast<TWinControl*>(&owner), kRemovingTiles, count);
    // From the last entry down, so the entries not yet visited keep their places.
    for (int k = count - 1; k >= 0 && !progress->Cancelled(); --k) {
        if (IsTile(owner.Components(k)))
            delete owner.Components(k);
        progress->Step(count - k);
    }
}
