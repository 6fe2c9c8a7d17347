#include "savegame/SaveGame.h"

#include "platform/application/ProgressBox.h"
#include "platform/streams/FileStream.h"
#include "savegame/TileRecord.h"
#include "tiles/Spielstein.h"

#include <cstdint>
#include <memory>

namespace {

constexpr const char* kLoading = "Spielsteine werden geladen …";

// Thrown out of a record that is being read when the player cancels the load.
struct LoadCancelled {};

// The file as the reader sees it during a load: after each long read, such as a piece of a
// caption of a gigabyte, the progress box moves and may be cancelled, so that one record cannot
// hold the window for as long as its bytes take to read.
class ProgressReportingStream final : public TStream {
public:
    static constexpr std::int64_t LongRead = 1 << 20;

    ProgressReportingStream(TStream& file, TProgressBox& progress) : file_(file), progress_(progress) {}

    std::int64_t Read(void* buffer, std::int64_t count) override
    {
        const std::int64_t got = file_.Read(buffer, count);
        if (count >= LongRead) {
            progress_.Step(file_.Position());
            if (progress_.Cancelled())
                throw LoadCancelled();
        }
        return got;
    }
    std::int64_t Write(const void* buffer, std::int64_t count) override { return file_.Write(buffer, count); }
    std::int64_t Position() const override { return file_.Position(); }
    void SetPosition(std::int64_t value) override { file_.SetPosition(value); }
    std::int64_t Size() const override { return file_.Size(); }

private:
    TStream& file_;
    TProgressBox& progress_;
};

} // namespace

void WriteTiles(const TComponent& window, TStream& stream)
{
    const int count = window.ComponentCount();
    for (int k = 0; k < count; ++k)
        if (IsTile(window.Components(k)))
            WriteTileRecord(stream, static_cast<const TSpielstein&>(*window.Components(k)));
}

void ReadTiles(TWinControl& window, TStream& file, const TileHandlerBinding& bindHandlers, TProgressBox* progress)
{
    std::unique_ptr<ProgressReportingStream> reporting;
    if (progress)
        reporting = std::make_unique<ProgressReportingStream>(file, *progress);
    TStream& stream = reporting ? *reporting : file;
    // Cancelling stops after the last whole tile, as if the stream ended there.
    while (stream.Position() < stream.Size() && !(progress && progress->Cancelled())) {
        // A tile whose record fails goes at once: it was never shown and must not be saved.
        auto tile = std::make_unique<TSpielstein>(&window);
        try {
            ReadTileRecord(stream, *tile);
        } catch (const LoadCancelled&) {
            return; // the tile half read goes with the rest of its record
        }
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
    TProgressBox progress(&window, kRemovingTiles, window.ComponentCount(), "Abbrechen");
    RemoveAllTiles(window, &progress);
    // Cancelled while the old tiles went: no record is read.
    if (progress.Cancelled())
        return;
    progress.Restart(kLoading, file.Size());
    ReadTiles(window, file, bindHandlers, &progress);
}
