#include "savegame/SaveGame.h"

#include "platform/FileStream.h"
#include "savegame/TileRecord.h"
#include "tiles/Spielstein.h"

#include <memory>

void WriteTiles(const TComponent& window, TStream& stream)
{
    const int count = window.ComponentCount();
    for (int k = 0; k < count; ++k)
        if (IsTile(window.Components(k)))
            WriteTileRecord(stream, static_cast<const TSpielstein&>(*window.Components(k)));
}

void ReadTiles(TWinControl& window, TStream& stream, const TileHandlerBinding& bindHandlers)
{
    while (stream.Position() < stream.Size()) {
        // A tile whose record fails goes at once: it was never shown and must not be saved.
        auto tile = std::make_unique<TSpielstein>(&window);
        ReadTileRecord(stream, *tile);
        bindHandlers(*tile);
        tile->SetParent(&window);
        tile.release(); // the window owns it now
    }
}

void SaveTiles(const TComponent& window, const std::string& fileName)
{
    TFileStream file(fileName, TFileMode::fmCreate);
    WriteTiles(window, file);
    file.Commit();
}

void LoadTiles(TWinControl& window, const std::string& fileName, const TileHandlerBinding& bindHandlers)
{
    // Opened before any tile goes, so that a missing file costs the player nothing.
    TFileStream file(fileName, TFileMode::fmOpenRead);
    RemoveAllTiles(window);
    ReadTiles(window, file, bindHandlers);
}
