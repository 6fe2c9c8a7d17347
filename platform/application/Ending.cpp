#include "platform/application/Ending.h"

#include "platform/application/Application.h"
#include "platform/application/LostDisplayWatch.h"
#include "platform/application/WatchedDisplay.h"
#include "platform/forms/Form.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QSocketNotifier>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <exception>
#include <fcntl.h>
#include <new>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr char kLost[] = "die Verbindung zur grafischen Anzeige ist abgebrochen.";
// How long another thread that heard of the loss waits for the main thread to end the program.
constexpr auto kMainThreadWithin = std::chrono::seconds(120);

// --- the last line

// Plain characters, never destroyed: the line may be said while exit() tears down elsewhere.
char programName[256] = "Lettrino";
std::atomic_flag said = ATOMIC_FLAG_INIT;

[[noreturn]] void WaitForTheOther()
{
    // The thread that won prints and ends the process in a moment.
    for (;;)
        ::pause();
}

// --- the pipe that wakes the main thread

constexpr int kTerminationSignals[] = {SIGTERM, SIGINT, SIGHUP};

// From the handlers and the other threads to the message loop: writing to it is all a signal
// handler may safely do. Plain data, never destroyed.
int wake[2] = {-1, -1};
std::atomic<bool> signalNoted{false};
std::atomic<void (*)()> askedEnding{nullptr};

void WakeMainThread()
{
    const int saved = errno;
    const char byte = 1;
    // A full pipe already holds a wake-up.
    [[maybe_unused]] const ssize_t ignored = ::write(wake[1], &byte, 1);
    errno = saved;
}

void NoteTerminationSignal(int)
{
    signalNoted.store(true);
    WakeMainThread();
}

void EndAsAsked()
{
    char bytes[64];
    while (::read(wake[0], bytes, sizeof bytes) > 0) {
    }
    if (void (*ending)() = askedEnding.load())
        ending();
    if (TForm* form = Application->MainForm())
        form->Close();
    else
        Application->Terminate();
}

// Made as the handlers are installed; where the descriptors run out that early (a soft limit
// that the limits' check raises later), made again once the loop listens.
bool MakeWakePipe()
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    wake[1] = ends[1];
    wake[0] = ends[0];
    return true;
}

void InstallTerminationSignals()
{
    MakeWakePipe();
    struct sigaction action {};
    action.sa_handler = NoteTerminationSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (const int signal : kTerminationSignals) {
        struct sigaction previous {};
        // A hangup ignored by whoever started us (nohup) stays ignored. SIGTERM and SIGINT are
        // taken even so: a shell starts the background commands of a script with SIGINT
        // ignored (bash does since 5.3, as POSIX asks of a shell without job control), and
        // the program is still to end as a close when it is sent one.
        if (signal == SIGHUP && ::sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN)
            continue;
        ::sigaction(signal, &action, nullptr);
    }
}

// --- signals that are no end

// SIGPIPE: a closed stderr turns a last line into a failed write, not into the end. SIGXFSZ:
// beyond a file-size limit (ulimit -f, as shared machines and containers set) its default
// would end the process and with it every tile on the window; ignored, the write fails with
// EFBIG, a write failure like a full disk, and the save fails with its box. A handler someone
// else set for it is left alone.
void IgnoreSignalsThatAreNoEnd()
{
    ::signal(SIGPIPE, SIG_IGN);
    struct sigaction current {};
    if (::sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL && !(current.sa_flags & SA_SIGINFO))
        ::signal(SIGXFSZ, SIG_IGN);
}

// --- the display lost where Qt does not look

// A crash while the display is gone is the loss, found out by Qt where it does not check: the
// screens that an X server killed a moment after the connection never describes, say.
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS};
struct sigaction previousCrash[std::size(kCrashSignals)];

void CrashedWhereDisplayMayBeGone(int signal)
{
    // Relies on Qt: its X11 client crashing, not warning, where the server went between the
    // connection and the screens' description; checked on 6.4, 6.8, 6.11. Pinned by
    // EndToEnd.EndingEdges.
    if (!WatchedDisplayAnswers())
        EndWithLine(kLost);
    // Not the display: the crash goes on as it would have, to the handler before this one.
    for (std::size_t i = 0; i < std::size(kCrashSignals); ++i)
        if (kCrashSignals[i] == signal)
            ::sigaction(signal, &previousCrash[i], nullptr);
}

void InstallCrashHandler()
{
    struct sigaction action {};
    action.sa_handler = CrashedWhereDisplayMayBeGone;
    action.sa_flags = SA_NODEFER;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(kCrashSignals); ++i)
        ::sigaction(kCrashSignals[i], &action, &previousCrash[i]);
}

// Whether Qt may take X11: where the platform list names it, anywhere in it; unless told,
// where a display of it is named or no Wayland one is, else the connection takes Wayland
// (DisplayConnection.cpp).
bool QtMayTakeX11()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty()) {
        const std::vector<TDisplaySystem> systems = DisplaySystemsQtMayTry(platform.toStdString());
        return std::find(systems.begin(), systems.end(), TDisplaySystem::X11) != systems.end();
    }
    return !qEnvironmentVariableIsEmpty("DISPLAY") || qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// Xlib, which Qt's X11 client uses beside xcb, prints its own line on a broken connection and
// calls exit(); its handler, set before Qt connects, ends the program on our path instead. It
// is looked up, not linked: a program on Wayland never loads it.
void InstallXlibIOErrorHandler()
{
    if (!QtMayTakeX11())
        return;
    using IOErrorHandler = int (*)(void*);
    using SetIOErrorHandler = IOErrorHandler (*)(IOErrorHandler);
    void* xlib = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_GLOBAL);
    if (!xlib)
        return;
    if (auto set = reinterpret_cast<SetIOErrorHandler>(::dlsym(xlib, "XSetIOErrorHandler")))
        set([](void*) -> int { EndForLostDisplay(); });
}

// --- failures nothing caught

// Memory ran out where nothing of ours could catch it (inside Qt): the program cannot go on.
[[noreturn]] void EndForUncaught()
{
    if (std::exception_ptr failure = std::current_exception()) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::bad_alloc&) {
            EndWithLine("zu wenig Arbeitsspeicher, das Programm kann nicht weiterlaufen.");
        } catch (...) {
        }
    }
    std::abort();
}

} // namespace

void InstallEndings(const std::string& name)
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    const std::size_t length = std::min(name.size(), sizeof programName - 1);
    std::memcpy(programName, name.data(), length);
    programName[length] = '\0';
    InstallTerminationSignals();
    IgnoreSignalsThatAreNoEnd();
    InstallCrashHandler();
    InstallXlibIOErrorHandler();
    std::set_terminate(EndForUncaught);
}

void HearEndingsInMessageLoop()
{
    static bool listening = false;
    if (listening || (wake[0] < 0 && !MakeWakePipe()))
        return;
    listening = true;
    // Relies on Qt: its event dispatcher (GLib's or its own) polling a socket notifier's descriptor
    // in every round of the loop, also in the nested loops of boxes, and installing no handler of
    // its own for SIGTERM, SIGINT or SIGHUP; checked on 6.4, 6.8, 6.11. Pinned by
    // Ending.EachEndGivesItsExitCodeAndAtMostOneLine and EndToEnd.Ending (boxes).
    auto* notifier = new QSocketNotifier(wake[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] { EndAsAsked(); });
    // What came while there was no pipe to wake the loop by.
    if (signalNoted.load() || askedEnding.load())
        WakeMainThread();
}

bool TerminationSignalNoted()
{
    return signalNoted.load();
}

void AskMainThreadToEnd(void (*ending)())
{
    void (*none)() = nullptr;
    askedEnding.compare_exchange_strong(none, ending);
    WakeMainThread();
}

bool OnMainThread()
{
    return ::syscall(SYS_gettid) == ::getpid();
}

void EndWithLine(const char* says)
{
    if (said.test_and_set())
        WaitForTheOther();
    char line[1024];
    std::size_t length = 0;
    for (const char* part : {static_cast<const char*>(programName), ": ", says, "\n"}) {
        const std::size_t n = std::min(std::strlen(part), sizeof line - 1 - length);
        std::memcpy(line + length, part, n);
        length += n;
    }
    if (line[length - 1] != '\n')
        line[length++] = '\n';
    // One write, not stdio: its lock may be held by the thread this one interrupts. A stderr
    // that is a closed pipe gives a failed write, as SIGPIPE is ignored.
    [[maybe_unused]] const ssize_t ignored = ::write(STDERR_FILENO, line, length);
    std::_Exit(EXIT_FAILURE);
}

void EndQuietly()
{
    if (said.test_and_set())
        WaitForTheOther();
    std::_Exit(EXIT_SUCCESS);
}

void EndForLostDisplay()
{
    if (OnMainThread())
        EndWithLine(kLost);
    // Another thread, Qt's event thread say: it must not end the process while the main thread
    // may be writing a save. The main thread ends it from its message loop, or sooner where it
    // calls on the display and hears of the loss itself. Should it never get there, this one
    // ends it after a long while, timed by a clock that a step of the wall clock (NTP after a
    // resume, say) does not move.
    AskMainThreadToEnd([] { EndWithLine(kLost); });
    const auto until = std::chrono::steady_clock::now() + kMainThreadWithin;
    while (std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EndWithLine(kLost);
}
