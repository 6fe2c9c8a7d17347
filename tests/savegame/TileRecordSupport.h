#pragma once
// The fixture of the tile record tests: a window that owns the tiles. The records themselves
// are pieced together with the helpers of support/game/Records.h.

#include "platform/core/Exceptions.h"
#include "platform/forms/Form.h"
#include "platform/streams/Stream.h"
#include "savegame/TileRecord.h"
#include "support/Streams.h"
#include "support/game/Records.h"
#include "tiles/Spielstein.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace record {

// The main window of the program as far as records care: a top-level form named Lettrino1
// that owns the tiles.
class TileRecordTest : public ::testing::Test {
protected:
    TileRecordTest() { window->SetName("Lettrino1"); }

    TSpielstein& NewTile() { return *new TSpielstein(window.get()); }
    // A tile that joins the window after `before` other buttons, so that it has that tab place.
    TSpielstein& TileAtTabPlace(int before)
    {
        for (int i = 0; i < before; ++i)
            (new TButton(window.get()))->SetParent(window.get());
        TSpielstein& tile = NewTile();
        tile.SetParent(window.get());
        return tile;
    }

    std::unique_ptr<TForm> window = std::make_unique<TForm>(nullptr);
};

} // namespace record
