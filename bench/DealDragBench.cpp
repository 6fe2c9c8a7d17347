// Dealing and dragging against the bare Qt work they cannot avoid, measured in the same run:
// one drag move against two QWidget::move calls, a new game against replacing twenty bare
// QPushButtons, and "Neues Spiel" on windows holding 100 to 10,000 tiles.

#include "app/Lettrino1.h"
#include "bench/support/BareButtons.h"
#include "bench/support/RatioReporter.h"
#include "support/Offscreen.h"
#include "support/game/MainWindow.h"
#include "tiles/Spielstein.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

void ReportRatio(benchmark::State& state, double ours, double floor)
{
    const auto n = static_cast<double>(state.iterations());
    state.counters["ours_ns"] = ours * 1e9 / n;
    state.counters["floor_ns"] = floor * 1e9 / n;
    state.counters["ratio"] = ours / floor;
}

// One move event that reaches a dragged tile, through the form's router, against the two
// repositionings of a bare push button of the same size on the same window.
void BM_DragMoveAgainstTwoWidgetMoves(benchmark::State& state)
{
    ShownMainWindow window;
    Lettrino1->BStartClick(nullptr);
    auto* tile = dynamic_cast<TSpielstein*>(Lettrino1->Components(8));
    auto* bare = new QPushButton("Q", Lettrino1->Peer());
    bare->setGeometry(300, 300, 30, 30);
    bare->show();
    StartDragAtGrabPoint();
    double ours = 0, floor = 0;
    int step = 0;
    for (auto _ : state) {
        const int d = (step++ & 1) ? 1 : -1;
        // The pointer moves one pixel right and down of the grab point, or back.
        QMouseEvent move = DragMoveEvent(*tile, d);
        auto t = Clock::now();
        QCoreApplication::sendEvent(Lettrino1->Peer(), &move);
        ours += Seconds(t);
        t = Clock::now();
        bare->move(bare->x() + d, bare->y());
        bare->move(bare->x(), bare->y() + d);
        floor += Seconds(t);
    }
    ReportRatio(state, ours, floor);
    delete bare;
}
BENCHMARK(BM_DragMoveAgainstTwoWidgetMoves);

// A thousand moves of the focused tile by Ctrl+Right and Ctrl+Left, each a key press and its
// release through the form's window, against a thousand drag moves of the same tile, one
// pixel each way along both axes, through the same window: a key must cost no more.
void BM_ThousandKeyMovesAgainstThousandDragMoves(benchmark::State& state)
{
    ShownMainWindow window;
    Lettrino1->BStartClick(nullptr);
    auto* tile = dynamic_cast<TSpielstein*>(Lettrino1->Components(8));
    tile->SetBounds(300, 200, 30, 30);
    tile->SetFocus();
    QWidget* peer = Lettrino1->Peer();
    double keys = 0, drags = 0;
    for (auto _ : state) {
        auto t = Clock::now();
        for (int i = 0; i < 1000; ++i) {
            const Qt::Key key = (i & 1) ? Qt::Key_Left : Qt::Key_Right;
            QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::ControlModifier);
            QCoreApplication::sendEvent(peer, &press);
            QCoreApplication::sendEvent(peer, &release);
        }
        keys += Seconds(t);
        StartDragAtGrabPoint();
        t = Clock::now();
        for (int i = 0; i < 1000; ++i) {
            QMouseEvent move = DragMoveEvent(*tile, (i & 1) ? -1 : 1);
            QCoreApplication::sendEvent(peer, &move);
        }
        drags += Seconds(t);
        EndDrag();
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["keys_us_per_1000"] = keys * 1e6 / n;
    state.counters["drags_us_per_1000"] = drags * 1e6 / n;
    state.counters["ratio"] = keys / drags;
}
BENCHMARK(BM_ThousandKeyMovesAgainstThousandDragMoves)->Unit(benchmark::kMillisecond);

// "Neues Spiel" on a dealt row (twenty tiles removed, twenty dealt) against removing twenty
// bare push buttons and making and showing twenty new ones.
void BM_NeuesSpielAgainstTwentyPushButtons(benchmark::State& state)
{
    ShownMainWindow window;
    Lettrino1->BStartClick(nullptr);
    bench::BareButtons buttons(Lettrino1->Peer());
    buttons.Make(20);
    double ours = 0, floor = 0;
    for (auto _ : state) {
        auto t = Clock::now();
        Lettrino1->BStartClick(nullptr);
        ours += Seconds(t);
        t = Clock::now();
        buttons.Destroy();
        buttons.Make(20);
        floor += Seconds(t);
    }
    ReportRatio(state, ours, floor);
}
BENCHMARK(BM_NeuesSpielAgainstTwentyPushButtons);

// "Neues Spiel" on a window that holds n tiles, against destroying n bare push buttons of the
// same window from the last to the first. Our removal walks the list once from the end; what
// grows faster than n is Qt's own bookkeeping of a widget's children, which both pay.
void BM_NeuesSpielWithManyTiles(benchmark::State& state)
{
    ShownMainWindow window;
    const auto tiles = state.range(0);
    double ours = 0, floor = 0;
    for (auto _ : state) {
        for (int64_t i = 20; i < tiles; i += 20)
            Lettrino1->BBuchstabenClick(nullptr);
        auto t = Clock::now();
        Lettrino1->BStartClick(nullptr);
        ours += Seconds(t);

        std::vector<QPushButton*> buttons;
        for (int64_t i = 0; i < tiles; ++i) {
            buttons.push_back(new QPushButton("Q", Lettrino1->Peer()));
            buttons.back()->setGeometry(30, 30, 30, 30);
            buttons.back()->show();
        }
        t = Clock::now();
        while (!buttons.empty()) {
            delete buttons.back();
            buttons.pop_back();
        }
        floor += Seconds(t);
    }
    const double n = static_cast<double>(tiles) * static_cast<double>(state.iterations());
    state.counters["ours_per_tile_us"] = ours * 1e6 / n;
    state.counters["floor_per_tile_us"] = floor * 1e6 / n;
    state.counters["ratio"] = ours / floor;
}
BENCHMARK(BM_NeuesSpielWithManyTiles)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

// After the table, each command's time as a multiple of its floor's.
void Summary(const bench::Results& results)
{
    for (const auto& [name, result] : results.All())
        std::printf("%s: %.2f x its floor\n", name.c_str(), result.At("ratio"));
}

} // namespace

int main(int argc, char** argv)
{
    UseOffscreenPlatform();
    QApplication app(argc, argv);
    return bench::RunBenchmarks(argc, argv, Summary);
}
