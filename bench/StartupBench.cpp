// Start-up against a bare Qt window: the game and a bare Qt window of its size with one push
// button are started one after the other on a private Xvfb, each run timed from the start of
// the process to its window being mapped, and its peak memory taken when it has painted.
// Reports the median of each, the ratio of the medians and the ratio of the peak memories.
// A third program in the same rounds is the bare window that first measures a "0" of the
// game's window font, as the game must before it shows its window: "measured_ratio" is what
// that measure alone costs a bare window, "ratio_to_measured" the game against it.
// Run at scale 1 and, as on a desktop at 200 %, with Xft.dpi 192 on the server: there
// "peak_ratio_with_pictures" is the game's peak memory against the bare window's and the
// decoded double-size pictures together.
// LETTRINO_STARTUP_PROGRAM names another build of the game to measure in place of this one.

#include "bench/support/PrivateXServer.h"
#include "bench/support/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

using bench::PrivateXServer;

struct Run {
    double seconds;
    long peakKilobytes;
    double cpuSeconds; // user and system time until it was ended, threads and children included
};

// Starts a program and waits until a top-level window of it is mapped.
Run StartOnce(const char* program, const std::string& display)
{
    xcb_connection_t* x = xcb_connect(display.c_str(), nullptr);
    for (int tries = 0; xcb_connection_has_error(x) && tries < 20; ++tries) {
        xcb_disconnect(x);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        x = xcb_connect(display.c_str(), nullptr);
    }
    if (xcb_connection_has_error(x))
        throw std::runtime_error("cannot reach " + display);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, &mask);
    free(xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr));

    std::vector<std::string> variables;
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        if (v.rfind("DISPLAY=", 0) != 0 && v.rfind("WAYLAND_DISPLAY=", 0) != 0 && v.rfind("QT_QPA_PLATFORM=", 0) != 0)
            variables.push_back(v);
    }
    variables.push_back("DISPLAY=" + display);
    std::vector<char*> environment;
    for (auto& v : variables)
        environment.push_back(v.data());
    environment.push_back(nullptr);
    char* arguments[] = {const_cast<char*>(program), nullptr};
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);

    const auto start = Clock::now();
    pid_t pid;
    const int spawned = posix_spawn(&pid, program, &quiet, nullptr, arguments, environment.data());
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0)
        throw std::runtime_error(std::string("cannot start ") + program);
    double seconds = -1;
    while (xcb_generic_event_t* event = xcb_wait_for_event(x)) {
        const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
        free(event);
        if (mapped) {
            seconds = std::chrono::duration<double>(Clock::now() - start).count();
            break;
        }
    }
    xcb_disconnect(x);
    // Let it paint its first frame, which is part of what its memory must hold.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(pid, SIGKILL);
    int status;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (seconds < 0)
        throw std::runtime_error(std::string(program) + " ended without a window");
    const auto cpu = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return {seconds, usage.ru_maxrss, cpu(usage.ru_utime) + cpu(usage.ru_stime)};
}

template <class T>
T Median(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

const char* Game()
{
    const char* other = std::getenv("LETTRINO_STARTUP_PROGRAM");
    return other && *other ? other : LETTRINO_PROGRAM;
}

void BM_StartupAgainstBareQtWindow(benchmark::State& state)
{
    const char* program = Game();
    const int scale = static_cast<int>(state.range(0));
    state.SetLabel(std::string(program) + " at scale " + std::to_string(scale));
    std::unique_ptr<PrivateXServer> server;
    try {
        server = std::make_unique<PrivateXServer>("2000x1400x24");
        server->SetDpi(96 * scale);
        // One start of each first, so that all find the libraries in the page cache.
        StartOnce(program, server->Display());
        StartOnce(BARE_QT_WINDOW, server->Display());
        StartOnce(BARE_QT_WINDOW_MEASURED, server->Display());
    } catch (const std::exception& failure) {
        state.SkipWithError(failure.what());
        return;
    }
    std::vector<double> game, bare, measured;
    std::vector<long> gameMemory, bareMemory;
    std::vector<double> gameCpu, bareCpu;
    for (auto _ : state) {
        Run g, b, m;
        try {
            g = StartOnce(program, server->Display());
            b = StartOnce(BARE_QT_WINDOW, server->Display());
            m = StartOnce(BARE_QT_WINDOW_MEASURED, server->Display());
        } catch (const std::exception& failure) {
            state.SkipWithError(failure.what());
            return;
        }
        game.push_back(g.seconds);
        bare.push_back(b.seconds);
        measured.push_back(m.seconds);
        gameMemory.push_back(g.peakKilobytes);
        bareMemory.push_back(b.peakKilobytes);
        gameCpu.push_back(g.cpuSeconds);
        bareCpu.push_back(b.cpuSeconds);
        state.SetIterationTime(g.seconds);
    }
    const double gameMedian = Median(game), bareMedian = Median(bare), measuredMedian = Median(measured);
    state.counters["game_ms"] = gameMedian * 1e3;
    state.counters["bare_ms"] = bareMedian * 1e3;
    state.counters["ratio"] = gameMedian / bareMedian;
    state.counters["measured_ratio"] = measuredMedian / bareMedian;
    state.counters["ratio_to_measured"] = gameMedian / measuredMedian;
    state.counters["game_peak_MB"] = Median(gameMemory) / 1024.0;
    state.counters["bare_peak_MB"] = Median(bareMemory) / 1024.0;
    state.counters["cpu_ratio"] = Median(gameCpu) / Median(bareCpu);
    state.counters["peak_ratio"] = static_cast<double>(Median(gameMemory)) / Median(bareMemory);
    // The three pictures decoded for this scale, four bytes a pixel.
    const double picturesKilobytes = scale * scale * (666.0 * 428 + 606.0 * 64 + 595.0 * 319) * 4 / 1024;
    state.counters["pictures_MB"] = picturesKilobytes / 1024;
    state.counters["peak_ratio_with_pictures"] = Median(gameMemory) / (Median(bareMemory) + picturesKilobytes);
}
BENCHMARK(BM_StartupAgainstBareQtWindow)->Arg(1)->Arg(2)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

// After the table, the ratios in a sentence.
void Summary(const bench::Results& results)
{
    if (const bench::Result* r = results.Find("BM_StartupAgainstBareQtWindow"))
        std::printf("Start-up: %.0f ms = %.2f x a bare Qt window (%.2f x one that measures its font first); CPU %.2f x,"
                    " peak memory %.2f x\n",
            r->At("game_ms"), r->At("ratio"), r->At("ratio_to_measured"), r->At("cpu_ratio"), r->At("peak_ratio"));
}

} // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, Summary); }
