// "Speichern" and "Laden" against the work they cannot avoid, each floor measured in the same
// loop as the command, turn about, so that the disk's and the machine's moods hit both alike:
// - saving 100, 1,000 and 10,000 tiles against writing the same bytes durably with bare POSIX
//   calls (write, fsync, rename, fsync of the folder), and 10,000 against a memcpy of them;
// - loading 100, 1,000 and 10,000 tiles against destroying and making as many bare QPushButtons
//   on the same window (each "Laden" also destroys the tiles that the one before it made);
//   the cost per tile should stay flat from 100 to 10,000 (at most FlatPerTile times that at 100).
// A summary of the ratios follows the table, with that budget beneath its figure, met or not. The commands run in a fresh folder under the
// system's temporary directory, so fsync costs what that disk makes it cost.

#include "app/Lettrino1.h"
#include "bench/support/BareButtons.h"
#include "bench/support/Budget.h"
#include "bench/support/CpuTime.h"
#include "bench/support/RatioReporter.h"
#include "support/Bytes.h"
#include "support/Offscreen.h"
#include "support/ScratchFolder.h"
#include "support/game/MainWindow.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using bench::Stopwatch;

// The main window, shown, holding the given number of tiles in rows of twenty.
class WindowWithTiles {
public:
    explicit WindowWithTiles(std::int64_t tiles)
    {
        for (std::int64_t dealt = 0; dealt < tiles; dealt += 20)
            Lettrino1->BBuchstabenClick(nullptr);
    }

private:
    ShownMainWindow shown_;
};

// The floor of a safe save: the bytes to a new file, synced, renamed over the old one, the
// folder synced.
bool WriteDurably(const Bytes& bytes, int folder)
{
    const int fd = ::open(".Floor.dat.new", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    return fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size())
        && ::fsync(fd) == 0 && ::close(fd) == 0 && ::rename(".Floor.dat.new", "Floor.dat") == 0 && ::fsync(folder) == 0;
}

void BM_SaveAgainstDurableWrite(benchmark::State& state)
{
    const std::int64_t tiles = state.range(0);
    ScratchFolder folder("lettrino-bench");
    WindowWithTiles window(tiles);
    Lettrino1->BSpeichernClick(nullptr);
    const Bytes bytes = ReadFile("Lettrino.dat");
    const int folderFd = ::open(".", O_RDONLY | O_DIRECTORY);
    double ours = 0, oursCpu = 0, floor = 0, floorCpu = 0;
    for (auto _ : state) {
        const Stopwatch save;
        Lettrino1->BSpeichernClick(nullptr);
        ours += save.Seconds();
        oursCpu += save.CpuSeconds();
        const Stopwatch write;
        if (!WriteDurably(bytes, folderFd)) {
            state.SkipWithError("the floor's write failed");
            break;
        }
        floor += write.Seconds();
        floorCpu += write.CpuSeconds();
    }
    ::close(folderFd);
    const auto n = static_cast<double>(state.iterations());
    state.counters["save_ms"] = ours / n * 1e3;
    state.counters["floor_ms"] = floor / n * 1e3;
    state.counters["ratio"] = ours / floor;
    // A save of few tiles is mostly the disk's; what the tiles cost shows in the CPU time.
    state.counters["cpu_beyond_us_per_tile"] = (oursCpu - floorCpu) / n / static_cast<double>(tiles) * 1e6;
    state.SetItemsProcessed(state.iterations() * tiles);
}

void BM_MemcpySameBytes(benchmark::State& state)
{
    Bytes bytes;
    {
        ScratchFolder folder("lettrino-bench");
        WindowWithTiles window(state.range(0));
        Lettrino1->BSpeichernClick(nullptr);
        bytes = ReadFile("Lettrino.dat");
    }
    Bytes copy(bytes.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

// Each "Laden" destroys the n tiles there and makes n new ones; its floor, in the same loop,
// destroys the n bare push buttons there and makes n new ones. Both work beside the other's n,
// so each meets a window with the same number of children.
void BM_LoadAgainstBarePushButtons(benchmark::State& state)
{
    const std::int64_t tiles = state.range(0);
    ScratchFolder folder("lettrino-bench");
    WindowWithTiles window(tiles);
    Lettrino1->BSpeichernClick(nullptr);
    bench::BareButtons buttons(Lettrino1->Peer());
    buttons.Make(tiles);
    double ours = 0, floor = 0;
    // As in the program, where the event loop runs between two commands, each phase starts
    // with no events waiting; handling those the phase before posted is not timed.
    QCoreApplication::processEvents();
    for (auto _ : state) {
        const Stopwatch load;
        Lettrino1->BLadenClick(nullptr);
        ours += load.Seconds();
        QCoreApplication::processEvents();
        const Stopwatch bare;
        buttons.Destroy();
        buttons.Make(tiles);
        floor += bare.Seconds();
        QCoreApplication::processEvents();
    }
    buttons.Destroy();
    if (Lettrino1->ComponentCount() != 8 + tiles)
        state.SkipWithError("the tiles did not load");
    const auto n = static_cast<double>(state.iterations()) * static_cast<double>(tiles);
    state.counters["load_us_per_tile"] = ours / n * 1e6;
    state.counters["bare_us_per_tile"] = floor / n * 1e6;
    state.counters["ratio"] = ours / floor;
    state.SetItemsProcessed(state.iterations() * tiles);
}

BENCHMARK(BM_SaveAgainstDurableWrite)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MemcpySameBytes)->Arg(10000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_LoadAgainstBarePushButtons)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The budget of Laden's cost per tile at 10,000 tiles, against at 100.
constexpr double FlatPerTile = 1.5;

// After the table, the ratios in a sentence each. With --benchmark_repetitions the medians.
void Summary(const bench::Results& results)
{
    for (const int n : {100, 1000, 10000})
        if (const bench::Result* r = results.Find("BM_SaveAgainstDurableWrite/" + std::to_string(n)))
            std::printf("Speichern, %5d tiles: %.2f ms = %.2f x writing the same bytes durably; CPU beyond that: "
                        "%.2f us per tile\n",
                n, r->At("save_ms"), r->At("ratio"), r->At("cpu_beyond_us_per_tile"));
    const bench::Result* save = results.Find("BM_SaveAgainstDurableWrite/10000");
    const bench::Result* copy = results.Find("BM_MemcpySameBytes/10000");
    if (save && copy && copy->seconds > 0)
        std::printf("Speichern, 10000 tiles: %.0f x a memcpy of the same bytes\n", save->At("save_ms") * 1e-3 / copy->seconds);
    for (const int n : {100, 1000, 10000})
        if (const bench::Result* r = results.Find("BM_LoadAgainstBarePushButtons/" + std::to_string(n)))
            std::printf("Laden, %5d tiles: %.2f us per tile = %.2f x as many bare push buttons (%.2f us each);"
                        " ours beyond them: %.2f us per tile\n",
                n, r->At("load_us_per_tile"), r->At("ratio"), r->At("bare_us_per_tile"),
                r->At("load_us_per_tile") - r->At("bare_us_per_tile"));
    const bench::Result* small = results.Find("BM_LoadAgainstBarePushButtons/100");
    const bench::Result* large = results.Find("BM_LoadAgainstBarePushButtons/10000");
    if (small && large) {
        const double flat = large->At("load_us_per_tile") / small->At("load_us_per_tile");
        std::printf("Laden, cost per tile at 10000 tiles against at 100: %.2f (bare push buttons: %.2f)\n", flat,
            large->At("bare_us_per_tile") / small->At("bare_us_per_tile"));
        bench::CheckBudget("Laden's cost per tile at 10000 tiles against at 100", flat, FlatPerTile, "x");
    }
}

} // namespace

int main(int argc, char** argv)
{
    UseOffscreenPlatform();
    QApplication app(argc, argv);
    return bench::RunBenchmarks(argc, argv, Summary);
}
