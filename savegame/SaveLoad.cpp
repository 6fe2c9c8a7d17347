// "Speichern" and "Laden": every tile of the window to "Lettrino.dat" in the current directory,
// and the tiles of that file back onto the window in place of those there.

#include "app/Lettrino1.h"
#include "platform/FileStream.h"
#include "savegame/TileRecord.h"
#include "tiles/Spielstein.h"
#include "tiles/Tiles.h"

#include <memory>

namespace {

// A relative name: each command finds the file in the directory current when it runs.
constexpr const char* kSaveFileName = "Lettrino.dat";

} // namespace

void TLettrino1::BSpeichernClick(TObject*)
{
    // The records go to a new file that replaces the old one only once all of it is on disk.
    TFileStream file(kSaveFileName, TFileMode::fmCreate);
    const int count = ComponentCount();
    for (int k = 0; k < count; ++k)
        if (IsTile(Components(k)))
            WriteTileRecord(file, static_cast<const TSpielstein&>(*Components(k)));
    file.Commit();
}

void TLettrino1::BLadenClick(TObject*)
{
    // Opened before any tile goes, so that a missing file costs the player nothing.
    TFileStream file(kSaveFileName, TFileMode::fmOpenRead);
    RemoveAllTiles(*this);
    while (file.Position() < file.Size()) {
        // A tile whose record fails goes at once: it was never shown and must not be saved.
        auto tile = std::make_unique<TSpielstein>(this);
        ReadTileRecord(file, *tile);
        BindTileHandlers(*this, *tile);
        tile->SetParent(this);
        tile.release(); // the window owns it now
    }
}
