// Feeds the tile record reader arbitrary bytes as a save file: records one after another,
// each into a new tile of one window, until the end of the bytes or the first failure. A
// failure must be one of the library's own; anything else, a crash or a sanitizer report ends
// the run. Every record that reads is written again and read back, and must give the same
// bytes, so the reader and the writer are checked against each other as well. A writer that
// leaves its stream anywhere but behind the record ends the run too.

#include "platform/controls/WinControl.h"
#include "platform/core/Exceptions.h"
#include "platform/streams/Stream.h"
#include "savegame/TileRecord.h"
#include "support/game/Records.h"
#include "tiles/Spielstein.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

void Require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// Reads what the writer made into a tile of a window of its own, so that the name is free. The
// window stays from one input to the next; the tile goes as soon as it is written again.
std::vector<std::uint8_t> ReadAndWriteAgain(const std::vector<std::uint8_t>& record)
{
    static TWinControl window(nullptr);
    const auto copy = std::make_unique<TSpielstein>(&window);
    TMemoryStream stream(record);
    ReadTileRecord(stream, *copy);
    Require(stream.Position() == stream.Size());
    return record::Written(*copy);
}

void CheckRoundTrip(const TSpielstein& tile)
{
    const std::vector<std::uint8_t> first = record::Written(tile);
    const std::vector<std::uint8_t> second = ReadAndWriteAgain(first);
    // An empty font name is not written, so the copy keeps the name a new font has; past
    // that one difference, reading and writing again changes nothing.
    if (tile.ParentFont() || !tile.Font().Name().empty())
        Require(second == first);
    else
        Require(ReadAndWriteAgain(second) == second);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TWinControl window(nullptr);
    window.SetName("Lettrino1");
    TMemoryStream stream(std::vector<std::uint8_t>(data, data + size));
    while (stream.Position() < stream.Size()) {
        TSpielstein& tile = *new TSpielstein(&window);
        const std::int64_t start = stream.Position();
        try {
            ReadTileRecord(stream, tile);
        } catch (const Exception&) {
            Require(stream.Position() >= start && stream.Position() <= stream.Size());
            break;
        }
        // The smallest record: signature, empty class and component names, two empty lists.
        Require(stream.Position() >= start + 8 && stream.Position() <= stream.Size());
        CheckRoundTrip(tile);
    }
    return 0;
}
