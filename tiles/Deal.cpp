// "Neues Spiel" and "Neue Buchstaben": a fresh row of twenty random letter tiles across the
// title banner, after removing every tile or on top of them.

#include "app/Lettrino1.h"
#include "platform/Random.h"
#include "tiles/Spielstein.h"
#include "tiles/Tiles.h"

namespace {

constexpr int kTilesPerRow = 20;
constexpr int kTileSize = 30;
constexpr int kRowTop = 30;

void DealRow(TLettrino1& window)
{
    for (int i = 1; i <= kTilesPerRow; ++i) {
        auto* tile = new TSpielstein(&window);
        tile->SetCaption(std::string(1, static_cast<char>('A' + Random(26))));
        tile->SetHeight(kTileSize);
        tile->SetWidth(kTileSize);
        tile->SetParent(&window);
        tile->SetLeft(kTileSize * i);
        tile->SetTop(kRowTop);
        BindTileHandlers(window, *tile);
    }
}

} // namespace

void TLettrino1::BStartClick(TObject*)
{
    RemoveAllTiles(*this);
    Randomize();
    DealRow(*this);
}

void TLettrino1::BBuchstabenClick(TObject*)
{
    Randomize();
    DealRow(*this);
}
