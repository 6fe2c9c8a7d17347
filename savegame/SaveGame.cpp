#include "savegame/SaveGame.h"

#include "platform/FileStream.h"
#include "platform/ProgressBox.h"
#include "savegame/TileRecord.h"
#include "tiles/Spielstein.h"

#include <memory>

namespace {

constexpr const char* kLoading = "Spielsteine werden geladen …";

} // namespace

void WriteTiles(const TComponent& window, TStream& stream)
{
    const int count = window.ComponentCount();
    for (int k = 0; k < count; ++k)
        if (IsTile(window.Components(k)))
            WriteTileRecord(stream, static_cast<const TSpielstein&>(*window.Components(k)));
}

void ReadTiles(TWinControl& window, TStream& stream, const TileHandlerBinding& bindHandlers, TProgressBox* progress)
{
    // Cancelling stops after the last whole tile, as if the stream ended there.
    while (stream.Position() < stream.Size() && !(progress && progress->Cancelled())) {
        // A tile whose record fails goes at once: it was never shown and must not be saved.
        auto tile = std::make_unique<TSpielstein>(&window);
        ReadTileRecord(stream, *tile);
        bindHandlers(*tile);
        tile->SetParent(&window);
        tile.release(); // the window owns it now
        if (progress)
            progress->Step(stream.Position());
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
    TProgressBox progress(&window, kLoading, window.ComponentCount(), "Abbrechen");
    RemoveAllTiles(window, &progress);
    progress.Restart(kLoading, file.Size());
    ReadTiles(window, file, bindHandlers, &progress);
}
