// Writing and reading tile records, in records per second, against a memcpy of the same bytes
// measured in the same run: the save file of a fresh deal, twenty records of 71 and 72 bytes.

#include "bench/support/RatioReporter.h"
#include "platform/controls/WinControl.h"
#include "platform/streams/Stream.h"
#include "savegame/TileRecord.h"
#include "tiles/Spielstein.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int TilesPerDeal = 20;

// The window of a fresh deal: five buttons, then twenty tiles in a row, each with its letter.
struct Deal {
    Deal()
    {
        for (int i = 0; i < 5; ++i)
            (new TButton(&window))->SetParent(&window);
        for (int i = 0; i < TilesPerDeal; ++i) {
            auto* tile = new TSpielstein(&window);
            tile->SetCaption(std::string(1, static_cast<char>('A' + i)));
            tile->SetBounds(30 + 30 * i, 30, 30, 30);
            tile->SetParent(&window);
            tiles.push_back(tile);
        }
        for (TSpielstein* tile : tiles)
            WriteTileRecord(file, *tile);
    }

    TWinControl window{nullptr};
    std::vector<TSpielstein*> tiles;
    TMemoryStream file;
};

void WriteRecords(benchmark::State& state)
{
    Deal deal;
    TMemoryStream stream;
    for (auto _ : state) {
        stream.SetPosition(0);
        for (TSpielstein* tile : deal.tiles)
            WriteTileRecord(stream, *tile);
        benchmark::DoNotOptimize(stream.Bytes().data());
    }
    state.SetItemsProcessed(state.iterations() * TilesPerDeal);
    state.SetBytesProcessed(state.iterations() * deal.file.Size());
}

void ReadRecords(benchmark::State& state)
{
    Deal deal;
    // Tiles as "Laden" makes them: owned by the window, without a parent.
    std::vector<std::unique_ptr<TSpielstein>> loaded;
    for (int i = 0; i < TilesPerDeal; ++i)
        loaded.push_back(std::make_unique<TSpielstein>(&deal.window));
    TMemoryStream& stream = deal.file;
    for (auto _ : state) {
        stream.SetPosition(0);
        for (auto& tile : loaded)
            ReadTileRecord(stream, *tile);
        benchmark::DoNotOptimize(loaded.back()->Left());
    }
    if (loaded.back()->Caption() != "T")
        state.SkipWithError("the records did not read back");
    state.SetItemsProcessed(state.iterations() * TilesPerDeal);
    state.SetBytesProcessed(state.iterations() * stream.Size());
}

void MemcpyRecords(benchmark::State& state)
{
    Deal deal;
    const std::vector<std::uint8_t>& bytes = deal.file.Bytes();
    std::vector<std::uint8_t> copy(bytes.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * TilesPerDeal);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

BENCHMARK(WriteRecords);
BENCHMARK(ReadRecords);
BENCHMARK(MemcpyRecords);

// After the usual table, each codec benchmark's time as a multiple of the memcpy's.
void Summary(const bench::Results& results)
{
    const bench::Result* floor = results.Find("MemcpyRecords");
    if (!floor || floor->seconds <= 0)
        return;
    for (const char* name : {"WriteRecords", "ReadRecords"})
        if (const bench::Result* r = results.Find(name))
            std::printf("%s: %.0f records/s, %.1f times the memcpy of the same bytes (%.0f records/s)\n", name,
                TilesPerDeal / r->seconds, r->seconds / floor->seconds, TilesPerDeal / floor->seconds);
}

} // namespace

int main(int argc, char** argv)
{
    return bench::RunBenchmarks(argc, argv, Summary);
}
