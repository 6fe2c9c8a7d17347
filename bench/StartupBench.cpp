// Start-up against a bare Qt window: the game and a bare Qt window of its size with one push
// button are started one after the other on a private Xvfb, each run timed from the start of
// the process to its window being mapped, and its peak memory taken when it has painted.
// Reports the median of each, the ratio of the medians and the ratio of the peak memories.
// A third program in the same rounds is the bare window that first measures a "0" of the
// game's window font, as the game must before it shows its window: "measured_ratio" is what
// that measure alone costs a bare window, "ratio_to_measured" the game against it.
// LETTRINO_STARTUP_PROGRAM names another build of the game to measure in place of this one.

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

// A private X server on a display number of its own choosing. It does not reset when its last
// client goes, as a desktop's server never does between two programs: a reset runs while the
// next program connects and weighs on whichever of the two starts more work at once.
class PrivateXServer {
public:
    PrivateXServer()
    {
        int fds[2];
        if (pipe(fds) != 0)
            throw std::runtime_error("pipe");
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset",
                static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (number.empty())
            throw std::runtime_error("Xvfb did not start");
        name_ = ":" + number;
    }
    ~PrivateXServer()
    {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    const std::string& Name() const { return name_; }

private:
    pid_t pid_ = -1;
    std::string name_;
};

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
    state.SetLabel(program);
    std::unique_ptr<PrivateXServer> server;
    try {
        server = std::make_unique<PrivateXServer>();
        // One start of each first, so that all find the libraries in the page cache.
        StartOnce(program, server->Name());
        StartOnce(BARE_QT_WINDOW, server->Name());
        StartOnce(BARE_QT_WINDOW_MEASURED, server->Name());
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
            g = StartOnce(program, server->Name());
            b = StartOnce(BARE_QT_WINDOW, server->Name());
            m = StartOnce(BARE_QT_WINDOW_MEASURED, server->Name());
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
}
BENCHMARK(BM_StartupAgainstBareQtWindow)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
