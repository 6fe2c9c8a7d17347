// Start-up against a bare Qt window: the game and a bare Qt window of its size with one push
// button are started one after the other on a private Xvfb, each run timed from the start of
// the process to its window being mapped and to its first frame being drawn there, and its
// peak memory taken when it has painted. Reports the median of each, the ratios of the medians
// ("ratio" to the map, "painted_ratio" to the frame) and the ratio of the peak memories.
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

#include <poll.h>
#include <xcb/damage.h>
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
    double seconds;        // from the start of the process to its window being mapped
    double paintedSeconds; // and to its first drawing into that window
    long peakKilobytes;
    double cpuSeconds; // user and system time until it was ended, threads and children included
};

// Waits up to ten seconds for the next event of the connection; throws if none comes.
xcb_generic_event_t* NextEvent(xcb_connection_t* x, const char* program)
{
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    for (;;) {
        if (xcb_generic_event_t* event = xcb_poll_for_event(x))
            return event;
        if (xcb_connection_has_error(x))
            throw std::runtime_error("lost the X server");
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            throw std::runtime_error(std::string(program) + " showed no window in ten seconds");
        pollfd connection{xcb_get_file_descriptor(x), POLLIN, 0};
        ::poll(&connection, 1, static_cast<int>(left));
    }
}

// Starts a program and waits until a top-level window of it is mapped and drawn into. Every
// window made on the root is watched for damage from the moment the server tells of it, which
// is before the program can map it: the first damage to a mapped window is the program's
// first frame being put there (Qt's windows have no background that the server would paint).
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
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(x, &xcb_damage_id);
    if (!damage || !damage->present) {
        xcb_disconnect(x);
        throw std::runtime_error("the X server has no DAMAGE extension");
    }
    free(xcb_damage_query_version_reply(x, xcb_damage_query_version(x, 1, 1), nullptr));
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
    double mapped = -1, painted = -1;
    std::string failure;
    try {
        std::vector<xcb_window_t> shown;
        while (painted < 0) {
            xcb_generic_event_t* event = NextEvent(x, program);
            const auto type = event->response_type & 0x7f;
            const double now = std::chrono::duration<double>(Clock::now() - start).count();
            if (type == XCB_CREATE_NOTIFY) {
                const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
                xcb_damage_create(x, xcb_generate_id(x), created->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                xcb_flush(x);
            } else if (type == XCB_MAP_NOTIFY) {
                if (mapped < 0)
                    mapped = now;
                shown.push_back(reinterpret_cast<xcb_map_notify_event_t*>(event)->window);
            } else if (type == damage->first_event + XCB_DAMAGE_NOTIFY) {
                const auto* drawn = reinterpret_cast<xcb_damage_notify_event_t*>(event);
                if (std::find(shown.begin(), shown.end(), drawn->drawable) != shown.end())
                    painted = now;
            }
            free(event);
        }
    } catch (const std::exception& e) {
        failure = e.what();
    }
    xcb_disconnect(x);
    // Let it finish its first frame, which is part of what its memory must hold.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(pid, SIGKILL);
    int status;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (!failure.empty())
        throw std::runtime_error(failure);
    const auto cpu = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return {mapped, painted, usage.ru_maxrss, cpu(usage.ru_utime) + cpu(usage.ru_stime)};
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

// The medians of one moment of the starts, the window mapped or its first frame drawn, and
// their ratios, as counters whose names begin with the prefix given.
void ReportMoment(benchmark::State& state, const std::string& prefix, const std::vector<double>& game,
    const std::vector<double>& bare, const std::vector<double>& measured)
{
    const double g = Median(game), b = Median(bare), m = Median(measured);
    state.counters[prefix + "game_ms"] = g * 1e3;
    state.counters[prefix + "bare_ms"] = b * 1e3;
    state.counters[prefix + "ratio"] = g / b;
    state.counters[prefix + "measured_ratio"] = m / b;
    state.counters[prefix + "ratio_to_measured"] = g / m;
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
    std::vector<double> game, bare, measured, gamePainted, barePainted, measuredPainted;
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
        gamePainted.push_back(g.paintedSeconds);
        barePainted.push_back(b.paintedSeconds);
        measuredPainted.push_back(m.paintedSeconds);
        gameMemory.push_back(g.peakKilobytes);
        bareMemory.push_back(b.peakKilobytes);
        gameCpu.push_back(g.cpuSeconds);
        bareCpu.push_back(b.cpuSeconds);
        state.SetIterationTime(g.paintedSeconds);
    }
    ReportMoment(state, "", game, bare, measured);
    ReportMoment(state, "painted_", gamePainted, barePainted, measuredPainted);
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
    for (const int scale : {1, 2}) {
        const bench::Result* r = results.Find("BM_StartupAgainstBareQtWindow/" + std::to_string(scale));
        if (!r)
            continue;
        std::printf("Start-up at scale %d: mapped in %.0f ms = %.2f x a bare Qt window (%.2f x one that measures its font"
                    " first); painted in %.0f ms = %.2f x (%.2f x); CPU %.2f x, peak memory %.2f x (%.2f x it and the"
                    " pictures)\n",
            scale, r->At("game_ms"), r->At("ratio"), r->At("ratio_to_measured"), r->At("painted_game_ms"),
            r->At("painted_ratio"), r->At("painted_ratio_to_measured"), r->At("cpu_ratio"), r->At("peak_ratio"),
            r->At("peak_ratio_with_pictures"));
    }
}

} // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, Summary); }
