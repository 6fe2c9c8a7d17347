#include "tiles/Deal.h"

#include "platform/core/Random.h"
#include "tiles/Spielstein.h"

#include <memory>
#include <string>

namespace {

constexpr int kTilesPerRow = 20;
constexpr int kTileSize = 30;
constexpr int kRowTop = 30;

} // namespace

void DealRow(TWinControl& window, const TileHandlerBinding& bindHandlers)
{
    Randomize();
    for (int i = 1; i <= kTilesPerRow; ++i) {
        // A tile that cannot be shown (no room left for it) goes at once: it must not be saved.
        auto tile = std::make_unique<TSpielstein>(&window);
        tile->SetCaption(std::string(1, static_cast<char>('A' + Random(26))));
        tile->SetHeight(kTileSize);
        tile->SetWidth(kTileSize);
        tile->SetParent(&window);
        tile->SetLeft(kTileSize * i);
        tile->SetTop(kRowTop);
        bindHandlers(*tile);
        tile.release(); // the window owns it now
    }
}
