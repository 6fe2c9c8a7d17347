// The commands with a screen reader listening against the same commands without one: "Laden"
// of 1,000, 10,000 and 100,000 tiles, one Ctrl+Right of the topmost tile after it and "Neues
// Spiel" after that. With the reader each should cost at most twice as much as without, the cost
// per tile should stay flat as the tiles grow (at most FlatPerTile times that at 1,000), and the
// key should answer within 50 ms. The summary says beneath each figure whether its budget is met.
//
// Qt listens for assistive technology only when its AT-SPI bridge finds an accessibility bus
// that says a reader is there, at start-up. So the commands with a reader run in a child process
// on a session bus and an accessibility bus of its own, on the same X server; those without run
// in this process, which has no session bus. The reader is a client in the child: the program
// hands it each accessibility event that it would hand Qt's bridge, and for each the client asks
// of the event's object what the bridge and a screen reader ask before they speak: its role,
// name, description and state, its parent, its place there, the parent's number of children and
// the child at that place. Of a focus event it asks too what Orca asks as it presents the window
// that the focus is in, at each move of the focus on its braille line (Orca 43) and whenever the
// window returns, as after a progress box: the role of each of the window's children, to count
// its dialogs. Over the bus each question costs a screen reader about a millisecond, so their
// number is reported beside the times.

#include "app/Lettrino1.h"
#include "bench/support/Budget.h"
#include "bench/support/CpuTime.h"
#include "bench/support/PrivateXServer.h"
#include "bench/support/RatioReporter.h"
#include "platform/accessibility/Accessibility.h"
#include "platform/application/Application.h"
#include "platform/application/DesignFonts.h"
#include "support/ScratchFolder.h"
#include "support/game/MainWindow.h"
#include "tiles/Spielstein.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {

using bench::Stopwatch;

struct Heard {
    long long events = 0;
    // The most questions that a presentation of the focus's window asked.
    long long windowQuestions = 0;
    // Whether every object was the child at the place its parent gave it.
    bool consistent = true;
};

Heard& Client()
{
    static Heard heard;
    return heard;
}

void AskAsAScreenReaderDoes(QAccessibleEvent* event)
{
    Heard& heard = Client();
    ++heard.events;
    QAccessibleInterface* object = event->accessibleInterface();
    if (!object || !object->isValid())
        return;
    if (event->type() == QAccessible::ObjectDestroyed) {
        // All that the bridge asks of an object going: its parent, to tell it of the loss.
        benchmark::DoNotOptimize(object->parent());
        return;
    }
    if (event->type() == QAccessible::Focus) {
        QAccessibleInterface* window = object;
        while (window->parent() && window->parent()->role() != QAccessible::Application)
            window = window->parent();
        const int count = window->childCount();
        for (int i = 0; i < count; ++i)
            if (QAccessibleInterface* child = window->child(i))
                benchmark::DoNotOptimize(child->role());
        heard.windowQuestions = std::max(heard.windowQuestions, 1 + 2LL * count);
    }
    benchmark::DoNotOptimize(object->role());
    benchmark::DoNotOptimize(object->text(QAccessible::Name));
    benchmark::DoNotOptimize(object->text(QAccessible::Description));
    benchmark::DoNotOptimize(object->state());
    if (QAccessibleInterface* parent = object->parent()) {
        const int index = parent->indexOfChild(object);
        const int count = parent->childCount();
        if (index >= 0 && (index >= count || parent->child(index) != object))
            heard.consistent = false;
    }
}

struct Timed {
    double laden = 0;
    double key = 0;
    double neuesSpiel = 0;
};

// Laden, then Ctrl+Right of the topmost tile, then Neues Spiel; the event loop runs between
// them, untimed, as it does between two commands in the program.
Timed Commands()
{
    Timed timed;
    const Stopwatch laden;
    Lettrino1->BLadenClick(nullptr);
    timed.laden = laden.Seconds();
    QCoreApplication::processEvents();
    if (const auto tiles = TilesOf(*Lettrino1); !tiles.empty())
        Lettrino1->SetActiveControl(tiles.back());
    QCoreApplication::processEvents();
    const Stopwatch key;
    QTest::keyClick(Lettrino1->Peer()->windowHandle(), Qt::Key_Right, Qt::ControlModifier);
    QCoreApplication::processEvents();
    timed.key = key.Seconds();
    const Stopwatch neuesSpiel;
    Lettrino1->BStartClick(nullptr);
    timed.neuesSpiel = neuesSpiel.Seconds();
    QCoreApplication::processEvents();
    return timed;
}

constexpr const char* HeardFlag = "--heard";

// The child: the commands once, on the save file in the current folder, with the reader
// listening. Writes their times, how many events the reader heard and whether the tree held to
// heard.txt there: the buses that it starts write to its standard output.
int CommandsHeard()
{
    // The bus starts on demand; a screen reader marks it enabled, before Qt looks.
    if (std::system("dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus "
                    "org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled "
                    "variant:boolean:true >/dev/null")
        != 0) {
        std::fprintf(stderr, "AccessibilityBench: the accessibility bus did not start\n");
        return 1;
    }
    int argc = 1;
    char name[] = "AccessibilityBench";
    char* argv[] = {name, nullptr};
    BindDesignFonts();
    QApplication app(argc, argv);
    Application->OnException = [](const std::exception& failure) {
        std::fprintf(stderr, "AccessibilityBench: a command failed: %s\n", failure.what());
        std::_Exit(1);
    };
    // Before the window, as the program does: Qt makes an object's accessible object once, when
    // it is first asked for, and the bridge asks for the windows' at once.
    InstallAccessibility(Application->Title());
    ShownMainWindow shown;
    // The client in the place of Qt's bridge, behind the program's own handler, as the bridge is.
    QAccessible::installUpdateHandler(&AskAsAScreenReaderDoes);
    InstallAccessibility(Application->Title());
    for (int waited = 0; !QAccessible::isActive() && waited < 500; ++waited)
        QTest::qWait(10);
    if (!QAccessible::isActive()) {
        std::fprintf(stderr, "AccessibilityBench: Qt's accessibility did not become active\n");
        return 1;
    }
    const Timed timed = Commands();
    FILE* out = std::fopen("heard.txt", "w");
    return out && std::fprintf(out, "%.9f %.9f %.9f %lld %d %lld\n", timed.laden, timed.key, timed.neuesSpiel, Client().events,
                      Client().consistent ? 1 : 0, Client().windowQuestions) > 0 && std::fclose(out) == 0
        ? 0
        : 1;
}

// The save file of n tiles, in the current folder.
void SaveTiles(std::int64_t n)
{
    ShownMainWindow shown;
    for (std::int64_t dealt = 0; dealt < n; dealt += 20)
        Lettrino1->BBuchstabenClick(nullptr);
    Lettrino1->BSpeichernClick(nullptr);
}

std::string ThisProgram()
{
    char path[4096];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string();
}

void BM_CommandsAlone(benchmark::State& state)
{
    const std::int64_t tiles = state.range(0);
    ScratchFolder folder("lettrino-bench");
    SaveTiles(tiles);
    ShownMainWindow shown;
    Timed total;
    for (auto _ : state) {
        const Timed timed = Commands();
        total.laden += timed.laden;
        total.key += timed.key;
        total.neuesSpiel += timed.neuesSpiel;
        state.SetIterationTime(timed.laden + timed.neuesSpiel);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["laden_us_per_tile"] = total.laden / n / static_cast<double>(tiles) * 1e6;
    state.counters["neues_ms"] = total.neuesSpiel / n * 1e3;
    state.counters["key_ms"] = total.key / n * 1e3;
}

void BM_CommandsHeard(benchmark::State& state)
{
    const std::int64_t tiles = state.range(0);
    ScratchFolder folder("lettrino-bench");
    SaveTiles(tiles);
    // What the child and its buses say goes to a file, shown only if the child fails.
    const std::string command = "dbus-run-session -- '" + ThisProgram() + "' " + HeardFlag + " >child.log 2>&1";
    Timed total;
    long long events = 0;
    long long windowQuestions = 0;
    for (auto _ : state) {
        std::remove("heard.txt");
        const int status = std::system(command.c_str());
        FILE* child = std::fopen("heard.txt", "r");
        Timed timed;
        long long heard = 0;
        int consistent = 0;
        long long questions = 0;
        const int read = child ? std::fscanf(child, "%lf %lf %lf %lld %d %lld", &timed.laden, &timed.key, &timed.neuesSpiel,
                                     &heard, &consistent, &questions)
                               : 0;
        if (child)
            std::fclose(child);
        if (read != 6 || status != 0) {
            std::fprintf(stderr, "AccessibilityBench: the child read %d, ended with %d\n", read, status);
            if (std::ifstream log("child.log"); log)
                std::cerr << log.rdbuf();
            state.SkipWithError("the child with the screen reader failed");
            return;
        }
        if (!consistent) {
            state.SkipWithError("a child was not where its parent said");
            return;
        }
        total.laden += timed.laden;
        total.key += timed.key;
        total.neuesSpiel += timed.neuesSpiel;
        events += heard;
        windowQuestions = std::max(windowQuestions, questions);
        state.SetIterationTime(timed.laden + timed.neuesSpiel);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["laden_us_per_tile"] = total.laden / n / static_cast<double>(tiles) * 1e6;
    state.counters["neues_ms"] = total.neuesSpiel / n * 1e3;
    state.counters["key_ms"] = total.key / n * 1e3;
    state.counters["events_per_tile"] = static_cast<double>(events) / n / static_cast<double>(tiles);
    state.counters["window_questions"] = static_cast<double>(windowQuestions);
}

BENCHMARK(BM_CommandsAlone)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_CommandsHeard)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseManualTime();

// The budgets: with the reader, each command at most this many times its cost without; the
// key within this many milliseconds; Laden's cost per tile at most this many times that at 1,000.
constexpr double MostTimesWithout = 2;
constexpr double KeyMostMs = 50;
constexpr double FlatPerTile = 1.5;

void Summary(const bench::Results& results)
{
    const auto find = [&](const char* name, int n) { return results.Find(std::string(name) + "/" + std::to_string(n)); };
    for (const int n : {1000, 10000, 100000}) {
        const bench::Result* alone = find("BM_CommandsAlone", n);
        const bench::Result* heard = find("BM_CommandsHeard", n);
        if (!alone || !heard)
            continue;
        const double laden = heard->At("laden_us_per_tile") / alone->At("laden_us_per_tile");
        const double neues = heard->At("neues_ms") / alone->At("neues_ms");
        std::printf("A screen reader listening, %6d tiles: Laden %.2f us per tile = %.2f x without (%.2f us);"
                    " Neues Spiel after it %.1f ms = %.2f x without (%.1f ms); Ctrl+Right %.1f ms (%.1f ms without);"
                    " the focus's window presented with %.0f questions\n",
            n, heard->At("laden_us_per_tile"), laden, alone->At("laden_us_per_tile"), heard->At("neues_ms"), neues,
            alone->At("neues_ms"), heard->At("key_ms"), alone->At("key_ms"), heard->At("window_questions"));
        const std::string tiles = std::to_string(n) + " tiles";
        bench::CheckBudget("Laden of " + tiles + ", with the reader against without", laden, MostTimesWithout, "x");
        bench::CheckBudget("Neues Spiel on " + tiles + ", with the reader against without", neues, MostTimesWithout, "x");
        bench::CheckBudget("Ctrl+Right on " + tiles + ", with the reader", heard->At("key_ms"), KeyMostMs, "ms");
    }
    for (const char* name : {"BM_CommandsHeard", "BM_CommandsAlone"})
        for (const int n : {10000, 100000})
            if (const bench::Result *small = find(name, 1000), *large = find(name, n); small && large) {
                const std::string who = std::string(name) == "BM_CommandsHeard" ? "With the reader" : "Without";
                const double flat = large->At("laden_us_per_tile") / small->At("laden_us_per_tile");
                std::printf("%s: Laden's cost per tile at %d tiles against at 1000: %.2f\n", who.c_str(), n, flat);
                bench::CheckBudget(who + ", Laden's cost per tile at " + std::to_string(n) + " tiles against at 1000",
                    flat, FlatPerTile, "x");
            }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::string(argv[1]) == HeardFlag)
        return CommandsHeard();
    try {
        // No session bus here, so that no reader listens to the commands timed without one.
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        bench::PrivateXServer server("1280x1024x24");
        server.UseForThisProcess();
        BindDesignFonts();
        QApplication app(argc, argv);
        // A command that fails ends the run with its text: the failure box would wait for an
        // answer that nobody gives.
        Application->OnException = [&server](const std::exception& failure) {
            std::fprintf(stderr, "AccessibilityBench: a command failed: %s\n", failure.what());
            ::kill(server.Pid(), SIGTERM);
            std::_Exit(1);
        };
        return bench::RunBenchmarks(argc, argv, Summary);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "AccessibilityBench: %s\n", failure.what());
        return 1;
    }
}
