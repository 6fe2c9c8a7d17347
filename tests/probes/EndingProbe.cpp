// Each way of ending, in a process of its own: `ending_probe <case>` installs the endings as the
// program does and then meets the case's end. What the probe says on stdout tells how far it
// got; its exit, its signal and its stderr are the ending's.
//
//   line            one line and 1                 lines-racing  eight threads, one line
//   quietly         nothing and 0                  installed     prints what each signal has
//   TERM, INT, HUP  the signal raised before the loop runs: the loop ends with 0
//   TERM-no-descriptors   the same, the endings installed with no descriptor free
//   crash-twice     installed twice, then a crash: the crash as it would have been
//   crash-display   a crash while the display named no longer answers: the lost-display line
//   uncaught-memory, uncaught-other   an exception that nothing catches, on a thread
//   lost-display-main, lost-display-thread   the display lost on the main thread or another,
//                   the main thread busy for a moment first
//   save-lost-display   the display lost on another thread while the main thread saves
//                   Lettrino.dat; it finishes the save once a file "weiter" appears

#include "platform/application/Ending.h"
#include "platform/application/LostDisplayWatch.h"
#include "platform/streams/FileStream.h"

#include <QCoreApplication>
#include <QFile>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <new>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

void Say(const char* what)
{
    std::puts(what);
    std::fflush(stdout);
}

const char* Disposition(int signal)
{
    struct sigaction current {};
    ::sigaction(signal, nullptr, &current);
    if (current.sa_handler == SIG_IGN)
        return "ignored";
    return current.sa_handler == SIG_DFL ? "default" : "handled";
}

int RunLoop(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    HearEndingsInMessageLoop();
    const int code = QCoreApplication::exec();
    Say("loop ended");
    return code;
}

// A real fault, on a page that may not be touched: no sanitizer takes it for a fault of the code.
void Crash()
{
    void* page = ::mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    *static_cast<volatile int*>(page) = 1;
}

void Save()
{
    // The other thread first begins its wait, as it does when it hears of the loss.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    TFileStream out("Lettrino.dat", TFileMode::fmCreate);
    const std::string bytes(100'000, 'n');
    out.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    Say("saving");
    for (int i = 0; i < 3000 && !QFile::exists(QStringLiteral("weiter")); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Long enough for a wait that reads the wall clock to have seen it step.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    QFile::remove(QStringLiteral("weiter"));
    out.Commit();
    Say("saved");
}

} // namespace

int main(int argc, char** argv)
{
    const std::string how = argc > 1 ? argv[1] : "";
    if (how == "HUP-ignored")
        std::signal(SIGHUP, SIG_IGN);
    rlimit descriptors{};
    ::getrlimit(RLIMIT_NOFILE, &descriptors);
    if (how == "TERM-no-descriptors") {
        int highest = 2;
        for (int fd = 3; fd < 1024; ++fd)
            if (::fcntl(fd, F_GETFD) != -1)
                highest = fd;
        rlimit none = descriptors;
        none.rlim_cur = static_cast<rlim_t>(highest + 1);
        ::setrlimit(RLIMIT_NOFILE, &none);
        // The gaps below the highest taken as well.
        while (::open("/dev/null", O_RDONLY) >= 0) {
        }
    }
    InstallEndings("ending_probe");
    if (how == "line")
        EndWithLine("eine Zeile.");
    if (how == "quietly")
        EndQuietly();
    if (how == "lines-racing") {
        std::vector<std::thread> threads;
        for (int i = 0; i < 8; ++i)
            threads.emplace_back([] { EndWithLine("eine von acht Zeilen."); });
        for (std::thread& thread : threads)
            thread.join();
    }
    if (how == "installed") {
        for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGPIPE, SIGXFSZ, SIGSEGV, SIGBUS})
            std::printf("%s %s\n", sigabbrev_np(signal), Disposition(signal));
        return 0;
    }
    if (how == "TERM-no-descriptors") {
        // The endings were installed with no descriptor to spare; the limit is raised after,
        // as the limits' check raises a soft one.
        std::raise(SIGTERM);
        ::setrlimit(RLIMIT_NOFILE, &descriptors);
        Say("raised");
        return RunLoop(argc, argv);
    }
    if (how == "TERM" || how == "INT" || how == "HUP" || how == "HUP-ignored") {
        std::raise(how == "TERM" ? SIGTERM : how == "INT" ? SIGINT : SIGHUP);
        Say("raised");
        if (how == "HUP-ignored")
            return 0;
        return RunLoop(argc, argv);
    }
    if (how == "crash-twice") {
        InstallEndings("ending_probe");
        Crash();
    }
    if (how == "crash-display") {
        WatchDisplaysQtMayTake();
        Crash();
    }
    if (how == "uncaught-memory")
        std::thread([] { throw std::bad_alloc(); }).join();
    if (how == "uncaught-other")
        std::thread([] { throw std::runtime_error("nicht gefangen"); }).join();
    if (how == "lost-display-main")
        EndForLostDisplay();
    if (how == "lost-display-thread" || how == "save-lost-display") {
        std::thread([] { EndForLostDisplay(); }).detach();
        if (how == "save-lost-display")
            Save();
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        Say("work done");
        return RunLoop(argc, argv);
    }
    Say("no such case");
    return 2;
}
