#include "savegame/SaveGame.h"

#include "platform/FileStream.h"
#include "savegame/TileRecord.h"
#include "tiles/Spielstein.h"

#include <memory>

void SaveTiles(const TComponent& window, const std::string& fileName)
{
    TFileStream file(fileName, TFileMode::fmCreate);
    const int count = window.ComponentCount();
    for (int k = 0; k < count; ++k)
        if (IsTile(window.Components(k)))
            WriteTileRecord(file, static_cast<const TSpielstein&>(*window.Components(k)));
    file.Commit();
}

void LoadTiles(TWinControl& window, const std::string& fileName, const TileHandlerBinding& bindHandlers)
{
    // Opened before any tile goes, so that a missing file costs the player nothing.
    TFileStream file(fileName, TFileMode::fmOpenRead);
    RemoveAllTiles(window);
    while (file.Position() < file.Size()) {
        // A tile whose record fails goes at once: it was never shown and must not be saved.
        auto tile = std::make_unique<TSpielstein>(&window);
        ReadTileRecord(file, *tile);
        bindHandlers(*tile);
        tile->SetParent(&window);
        tile.release(); // the window owns it now
    }
}
