// The commands that make, remove and save tiles, on the main window shown on a real X server,
// at 1,000, 10,000 and 100,000 tiles, against as many bare QPushButtons shown the same way on
// a window of the same size. The program starts its own Xvfb (and ends it), so what it
// measures is what a player's X server makes Qt do: painting, the server round trips, and
// whatever Qt does per widget on a window under the pointer.
//
// Each figure is the command and then everything up to the window being painted and the X
// server having caught up. The pointer stands on "Laden" while the commands run, as it does
// when a player clicks it; for the bare buttons it stands outside their window, where Qt does
// least for a new widget. Reported: cost per tile, its ratio to the bare buttons', and how the
// cost per tile at 10,000 and 100,000 compares with that at 1,000. Beside the commands, one drag
// move of a tile against a bare push button moved as far.
//
// "--scale=2" runs all of it as on a desktop at 200 %, where a command and its floor should
// stand to each other as they do at scale 1.
//
// Whatever appears on a window under the pointer makes Qt ask the X server where the pointer
// is (for the synthetic enter and leave), a round trip that no command on a clicked window can
// do without, and that bare buttons made under the pointer pay once each. So beside the ratio
// to the bare buttons stands the ratio to the bare buttons and one such query per command,
// timed alone on the main window in the same round; and for the deal of twenty, where that
// query weighs most, also the ratio to bare buttons made the way the tiles are, with the
// pointer on their window.

#include "app/Lettrino1.h"
#include "bench/support/BareButtons.h"
#include "bench/support/CpuTime.h"
#include "bench/support/OnXServer.h"
#include "bench/support/PrivateXServer.h"
#include "bench/support/RatioReporter.h"
#include "platform/application/Application.h"
#include "platform/application/DesignFonts.h"
#include "platform/controls/ChildLayers.h"
#include "platform/controls/FailureBoundary.h"
#include "support/ScratchFolder.h"
#include "support/game/MainWindow.h"
#include "tiles/Spielstein.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using bench::PointAt;
using bench::PointAway;
using bench::Settle;
using bench::ShowAndWait;
using bench::Stopwatch;
using bench::Totals;

// Where "Laden" stands on the main window; on the bare window, the same point.
const QPoint kLaden(467, 372);

// The main window, shown, holding n tiles in rows of twenty.
struct Window {
    explicit Window(std::int64_t tiles)
    {
        Settle();
        for (std::int64_t dealt = 0; dealt < tiles; dealt += 20)
            Lettrino1->BBuchstabenClick(nullptr);
        Settle();
    }
    void PointAtLaden() { PointAt(Lettrino1->Peer(), kLaden); }
    ShownMainWindow shown;
};

// A plain window of the main window's size, beside it, for the bare push buttons.
struct BareWindow {
    BareWindow()
    {
        widget.setFixedSize(658, 394);
        widget.move(136, 600);
        ShowAndWait(&widget);
    }
    QWidget widget;
    bench::BareButtons buttons{&widget};
};

// Bare push buttons are measured up to 10,000. Beyond, Qt takes minutes for them: its repaint
// manager walks all the siblings above each button it repaints, and the recursion of sibling
// painting needs a stack of tens of megabytes. Larger sizes compare with the bare buttons'
// cost per tile at 10,000.
constexpr std::int64_t kLargestFloor = 10000;

void Report(benchmark::State& state, const Totals& ours, const Totals& bare, const Totals& query, double tiles)
{
    const double n = static_cast<double>(state.iterations()) * tiles;
    state.counters["us_per_tile"] = ours.wall / n * 1e6;
    state.counters["cpu_us_per_tile"] = ours.cpu / n * 1e6;
    if (bare.wall > 0) {
        state.counters["bare_us_per_tile"] = bare.wall / n * 1e6;
        state.counters["bare_cpu_us_per_tile"] = bare.cpu / n * 1e6;
    }
    state.counters["query_us_per_tile"] = query.wall / n * 1e6;
    state.counters["query_cpu_us_per_tile"] = query.cpu / n * 1e6;
}

// One question for the pointer's place, as Qt asks it when a widget appears under the pointer:
// the pointer stands on "Laden".
void TimePointerQuery(Totals& query)
{
    Stopwatch t;
    (void)QCursor::pos();
    query.Add(t);
}

// What a round costs, in all and in the settle after the command or the bare buttons' making:
// the painting, and for the tiles whatever the command left for the event loop.
struct Round {
    Totals all;
    double settleWall = 0;
    Totals query;
};

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Runs a command as a click on its button does: through the failure boundary, and what it made
// appears at once.
void RunAsClicked(void (TLettrino1::*command)(TObject*))
{
    CallHandler([command] { (Lettrino1->*command)(nullptr); });
    ChildLayers::ShowPending();
}

// Runs a command on the main window with the pointer on "Laden", as a player's click does, and
// everything up to the window being painted; returns the wall-clock seconds.
double TimeCommand(Window& window, void (TLettrino1::*command)(TObject*), Round& round)
{
    window.PointAtLaden();
    Stopwatch t;
    RunAsClicked(command);
    const auto settle = Clock::now();
    Settle();
    round.settleWall += SecondsSince(settle);
    round.all.Add(t);
    const double seconds = t.Seconds();
    TimePointerQuery(round.query);
    return seconds;
}

// Destroys the bare buttons and makes count new ones, with the pointer away, and everything up
// to their window being painted.
void TimeFloor(BareWindow& bare, std::int64_t count, Round& round)
{
    PointAway();
    Stopwatch t;
    bare.buttons.Destroy();
    bare.buttons.Make(count);
    const auto settle = Clock::now();
    Settle();
    round.settleWall += SecondsSince(settle);
    round.all.Add(t);
}

void ReportRounds(benchmark::State& state, const Round& ours, const Round& bare, double tiles)
{
    Report(state, ours.all, bare.all, ours.query, tiles);
    const double n = static_cast<double>(state.iterations());
    state.counters["settle_ms"] = ours.settleWall / n * 1e3;
    if (bare.all.wall > 0)
        state.counters["bare_settle_ms"] = bare.settleWall / n * 1e3;
}

// "Laden" of a file of n tiles onto a window that holds n tiles: n removed, n made, painted.
// Its floor: n bare push buttons destroyed and n made and shown, painted.
void BM_Laden(benchmark::State& state)
{
    const std::int64_t tiles = state.range(0);
    ScratchFolder folder("lettrino-bench");
    Window window(tiles);
    Lettrino1->BSpeichernClick(nullptr);
    const bool withFloor = tiles <= kLargestFloor;
    BareWindow bare;
    if (withFloor)
        bare.buttons.Make(tiles);
    Settle();
    Round ours, floor;
    for (auto _ : state) {
        state.SetIterationTime(TimeCommand(window, &TLettrino1::BLadenClick, ours));
        if (withFloor)
            TimeFloor(bare, tiles, floor);
    }
    if (Lettrino1->ComponentCount() != 8 + tiles)
        state.SkipWithError("the tiles did not load");
    ReportRounds(state, ours, floor, static_cast<double>(tiles));
    // What a tile holds on the heap, ours and Qt's together: the heap in use with the tiles
    // and after a new game has replaced them by twenty.
    const double with = static_cast<double>(::mallinfo2().uordblks);
    RunAsClicked(&TLettrino1::BStartClick);
    Settle();
    const double without = static_cast<double>(::mallinfo2().uordblks);
    state.counters["heap_KB_per_tile"] = (with - without) / static_cast<double>(tiles - 20) / 1e3;
}

// "Neues Spiel" on a window that holds n tiles: n removed, twenty dealt, painted. Its floor:
// n bare push buttons destroyed and twenty made and shown, painted.
void BM_NeuesSpiel(benchmark::State& state)
{
    const std::int64_t tiles = state.range(0);
    Window window(0);
    const bool withFloor = tiles <= kLargestFloor;
    BareWindow bare;
    Round ours, floor;
    for (auto _ : state) {
        for (std::int64_t dealt = 20; dealt < tiles; dealt += 20)
            Lettrino1->BBuchstabenClick(nullptr);
        if (withFloor)
            bare.buttons.Make(tiles - 20);
        Settle();
        state.SetIterationTime(TimeCommand(window, &TLettrino1::BStartClick, ours));
        if (withFloor)
            TimeFloor(bare, 20, floor);
        bare.buttons.Destroy();
    }
    ReportRounds(state, ours, floor, static_cast<double>(tiles));
}

// Twenty bare push buttons made beside those there, and their repaint, each timed; then they
// go again, untimed.
void TimeBareDeal(BareWindow& bare, Totals& make, Totals& paint)
{
    Stopwatch t;
    bare.buttons.Make(20);
    make.Add(t);
    t = Stopwatch();
    Settle();
    paint.Add(t);
    bare.buttons.DestroyNewest(20);
    Settle();
}

// "Neue Buchstaben" on a window that already holds n tiles: twenty more. Its floor: twenty bare
// push buttons made and shown beside n. The twenty go again after each round, untimed, so that
// every round deals onto n. The command and the repaint after it are told apart: the repaint
// draws every tile under the new row, for the bare buttons as for the tiles, since a push
// button's rounded corners let the ones below show.
void BM_NeueBuchstaben(benchmark::State& state)
{
    const std::int64_t tiles = state.range(0);
    Window window(tiles);
    const bool withFloor = tiles <= kLargestFloor;
    BareWindow bare;
    if (withFloor)
        bare.buttons.Make(tiles);
    Settle();
    Totals ours, floor, oursPaint, floorPaint, query, floorHere;
    for (auto _ : state) {
        window.PointAtLaden();
        Stopwatch t;
        RunAsClicked(&TLettrino1::BBuchstabenClick);
        state.SetIterationTime(t.Seconds());
        ours.Add(t);
        t = Stopwatch();
        Settle();
        oursPaint.Add(t);
        TimePointerQuery(query);
        for (int i = 0; i < 20; ++i)
            delete Lettrino1->Components(Lettrino1->ComponentCount() - 1);
        Settle();
        if (!withFloor)
            continue;
        PointAway();
        TimeBareDeal(bare, floor, floorPaint);
        // The same twenty with the pointer on the bare window, where it stands on the tiles'.
        PointAt(&bare.widget, kLaden);
        Totals floorHerePaint;
        TimeBareDeal(bare, floorHere, floorHerePaint);
    }
    Report(state, ours, floor, query, 20);
    if (withFloor) {
        const double dealt = static_cast<double>(state.iterations()) * 20;
        state.counters["bare_here_us_per_tile"] = floorHere.wall / dealt * 1e6;
        state.counters["bare_here_cpu_us_per_tile"] = floorHere.cpu / dealt * 1e6;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["repaint_ms"] = oursPaint.wall / n * 1e3;
    if (withFloor)
        state.counters["bare_repaint_ms"] = floorPaint.wall / n * 1e3;
}

// "Speichern" of n tiles. Its floor is not Qt's: the same bytes written with one write call
// and synced, as the save must do at least.
void BM_Speichern(benchmark::State& state)
{
    const std::int64_t tiles = state.range(0);
    ScratchFolder folder("lettrino-bench");
    Window window(tiles);
    window.PointAtLaden();
    Totals ours, floor;
    for (auto _ : state) {
        Stopwatch t;
        RunAsClicked(&TLettrino1::BSpeichernClick);
        Settle();
        state.SetIterationTime(t.Seconds());
        ours.Add(t);
        std::vector<char> bytes(fs::file_size("Lettrino.dat"));
        t = Stopwatch();
        FILE* f = std::fopen("Floor.dat", "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fflush(f);
        ::fsync(fileno(f));
        std::fclose(f);
        floor.Add(t);
    }
    Report(state, ours, floor, {}, static_cast<double>(tiles));
}

// Few rounds at the large sizes: one "Laden" of 100,000 tiles is seconds of work.
void Sizes(benchmark::internal::Benchmark* b)
{
    b->UseManualTime()->Unit(benchmark::kMillisecond);
}
#define SHOWN_BENCHMARK(function)                                        \
    BENCHMARK(function)->Apply(Sizes)->Arg(1000)->Iterations(5);         \
    BENCHMARK(function)->Apply(Sizes)->Arg(10000)->Iterations(2);        \
    BENCHMARK(function)->Apply(Sizes)->Arg(100000)->Iterations(1)

SHOWN_BENCHMARK(BM_Laden);
SHOWN_BENCHMARK(BM_NeuesSpiel);
// A deal is twenty tiles, whatever the size: more rounds for a steady figure.
BENCHMARK(BM_NeueBuchstaben)->Apply(Sizes)->Arg(1000)->Iterations(40);
BENCHMARK(BM_NeueBuchstaben)->Apply(Sizes)->Arg(10000)->Iterations(20);
BENCHMARK(BM_NeueBuchstaben)->Apply(Sizes)->Arg(100000)->Iterations(5);
SHOWN_BENCHMARK(BM_Speichern);

// One drag move of a tile of a dealt row, as the form's window hears it from the pointer, and
// everything up to the window being painted; its floor, a bare push button of the tile's size
// moved by as much on the bare window, in two steps as the tile's place changes, painted.
// The pointer stands away from both windows.
void BM_DragMove(benchmark::State& state)
{
    Window window(state.range(0));
    auto* tile = dynamic_cast<TSpielstein*>(Lettrino1->Components(8));
    BareWindow bare;
    auto* button = new QPushButton("Q", &bare.widget);
    button->setGeometry(tile->Left(), tile->Top(), tile->Width(), tile->Height());
    button->show();
    PointAway();
    StartDragAtGrabPoint();
    Totals ours, floor;
    int step = 0;
    for (auto _ : state) {
        // The pointer goes one pixel right and down of where the tile was grabbed, or back.
        const int d = (step++ & 1) ? -1 : 1;
        QMouseEvent move = DragMoveEvent(*tile, d);
        Stopwatch t;
        QCoreApplication::sendEvent(Lettrino1->Peer(), &move);
        Settle();
        state.SetIterationTime(t.Seconds());
        ours.Add(t);
        t = Stopwatch();
        button->move(button->x() + d, button->y());
        button->move(button->x(), button->y() + d);
        Settle();
        floor.Add(t);
    }
    EndDrag();
    Report(state, ours, floor, {}, 1);
    delete button;
}
// On the dealt row, twenty tiles.
BENCHMARK(BM_DragMove)->Apply(Sizes)->Arg(20)->Iterations(200);

// The heap in use after 100 and after 10,000 "Neues Spiel", each painted: the tiles of one
// game and what Qt keeps for them must go with them.
void BM_HeapOverNeuesSpiel(benchmark::State& state)
{
    Window window(0);
    window.PointAtLaden();
    double after100 = 0, after10000 = 0;
    for (auto _ : state) {
        for (int game = 1; game <= 10000; ++game) {
            RunAsClicked(&TLettrino1::BStartClick);
            QCoreApplication::processEvents();
            if (game == 100)
                after100 = static_cast<double>(::mallinfo2().uordblks);
        }
        after10000 = static_cast<double>(::mallinfo2().uordblks);
    }
    state.counters["heap_after_100_MB"] = after100 / 1e6;
    state.counters["heap_after_10000_MB"] = after10000 / 1e6;
    state.counters["growth_KB"] = (after10000 - after100) / 1e3;
}
BENCHMARK(BM_HeapOverNeuesSpiel)->Iterations(1)->Unit(benchmark::kSecond);

// After the table, a line per command and size: the cost per tile, wall-clock and CPU, as a
// ratio to the bare buttons' and to the command's own cost per tile at 1,000.
void Summary(const bench::Results& results)
{
    // Only the commands run at a number of tiles; the heap soak has no size.
    std::map<std::string, std::map<long, const bench::Result*>> commands;
    for (const auto& [name, result] : results.All()) {
        const auto slash = name.find('/');
        if (slash != std::string::npos && slash + 1 < name.size() && std::isdigit(static_cast<unsigned char>(name[slash + 1])))
            commands[name.substr(0, slash)][std::stol(name.substr(slash + 1))] = &result;
    }
    for (const auto& [command, sizes] : commands) {
        const auto first = sizes.find(1000);
        for (const auto& [tiles, r] : sizes) {
            const bench::Result& c = *r;
            const auto floorAt = sizes.find(std::min<long>(tiles, kLargestFloor));
            // The drag's figures are for one move, on a window of a dealt row.
            const char* unit = command == "BM_DragMove" ? "move" : "tile";
            std::printf("%-18s %6ld tiles: %8.2f us per %s (CPU %8.2f)", command.c_str(), tiles, c.At("us_per_tile"), unit,
                c.At("cpu_us_per_tile"));
            if (floorAt != sizes.end() && floorAt->second->At("bare_us_per_tile") > 0) {
                const bench::Result& floor = *floorAt->second;
                std::printf(" = %5.2f x the floor%s (CPU %5.2f x)", c.At("us_per_tile") / floor.At("bare_us_per_tile"),
                    floorAt->first == tiles ? "" : " at 10000", c.At("cpu_us_per_tile") / floor.At("bare_cpu_us_per_tile"));
                if (c.At("query_us_per_tile") > 0)
                    std::printf(", %5.2f x it and one pointer query (CPU %5.2f x)",
                        c.At("us_per_tile") / (floor.At("bare_us_per_tile") + c.At("query_us_per_tile")),
                        c.At("cpu_us_per_tile") / (floor.At("bare_cpu_us_per_tile") + c.At("query_cpu_us_per_tile")));
                if (floor.At("bare_here_us_per_tile") > 0)
                    std::printf(", %5.2f x bare buttons made under the pointer (CPU %5.2f x)",
                        c.At("us_per_tile") / floor.At("bare_here_us_per_tile"),
                        c.At("cpu_us_per_tile") / floor.At("bare_here_cpu_us_per_tile"));
            }
            if (first != sizes.end() && tiles != 1000)
                std::printf("; %5.2f x its cost per tile at 1000 (CPU %5.2f x)",
                    c.At("us_per_tile") / first->second->At("us_per_tile"),
                    c.At("cpu_us_per_tile") / first->second->At("cpu_us_per_tile"));
            std::printf("\n");
        }
    }
}

// "--scale=2" runs every benchmark as on a desktop at 200 %: the server's Xft.dpi is 192, its
// screen twice as large in each direction, and Qt draws everything, the bare buttons as the
// game, at twice its logical size.
int ScaleFromArguments(int& argc, char** argv)
{
    int scale = 1;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.rfind("--scale=", 0) == 0)
            scale = std::max(1, std::atoi(argument.c_str() + 8));
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    return scale;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        const int scale = ScaleFromArguments(argc, argv);
        bench::PrivateXServer server(std::to_string(1280 * scale) + "x" + std::to_string(1024 * scale) + "x24");
        server.SetDpi(96 * scale);
        server.UseForThisProcess();
        // The design's fonts, as the program binds them at start-up: with other fonts the window
        // would be scaled and larger than the bare window it is measured against.
        BindDesignFonts();
        QApplication app(argc, argv);
        if (QGuiApplication::primaryScreen()->devicePixelRatio() != scale) {
            std::fprintf(stderr, "ShownWindowBench: Qt draws at %g, not at %d\n",
                QGuiApplication::primaryScreen()->devicePixelRatio(), scale);
            return 1;
        }
        benchmark::AddCustomContext("scale", std::to_string(scale));
        std::printf("Every window at scale %d.\n", scale);
        // A command that fails ends the run with its text: the failure box would wait for an
        // answer that nobody gives.
        Application->OnException = [&server](const std::exception& failure) {
            std::fprintf(stderr, "ShownWindowBench: a command failed: %s\n", failure.what());
            ::kill(server.Pid(), SIGTERM);
            std::_Exit(1);
        };
        return bench::RunBenchmarks(argc, argv, Summary);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "ShownWindowBench: %s\n", failure.what());
        return 1;
    }
}
