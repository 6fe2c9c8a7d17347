#include "platform/application/TerminationSignals.h"

#include "platform/application/Application.h"
#include "platform/forms/Form.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The pipe from the handlers and the other threads to the message loop: writing to it is all a
// signal handler may safely do. Plain data, never destroyed, made before main may run.
int noted[2] = {-1, -1};
std::atomic<bool> signalNoted{false};
std::atomic<void (*)()> askedEnding{nullptr};

void Note()
{
    const int saved = errno;
    const char byte = 1;
    // A full pipe already holds a note.
    [[maybe_unused]] const ssize_t ignored = ::write(noted[1], &byte, 1);
    errno = saved;
}

void NoteSignal(int)
{
    signalNoted.store(true);
    Note();
}

void EndAsNoted()
{
    char bytes[64];
    while (::read(noted[0], bytes, sizeof bytes) > 0) {
    }
    if (void (*ending)() = askedEnding.load())
        ending();
    if (TForm* form = Application->MainForm())
        form->Close();
    else
        Application->Terminate();
}

} // namespace

void NoteTerminationSignals()
{
    if (noted[0] >= 0 || ::pipe2(noted, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    struct sigaction action {};
    action.sa_handler = NoteSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (const int signal : kSignals) {
        struct sigaction previous {};
        // A hangup ignored by whoever started us (nohup) stays ignored. SIGTERM and SIGINT are
        // taken even so: a shell starts the background commands of a script with SIGINT
        // ignored (bash does since 5.3, as POSIX asks of a shell without job control), and
        // the program is still to end as a close when it is sent one.
        if (signal == SIGHUP && ::sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN)
            continue;
        ::sigaction(signal, &action, nullptr);
    }
    ::signal(SIGPIPE, SIG_IGN);
}

void EndOnTerminationSignals()
{
    static bool made = false;
    NoteTerminationSignals();
    if (made || noted[0] < 0)
        return;
    made = true;
    // Relies on Qt's event dispatcher (GLib's or Qt's own) polling a socket notifier's
    // descriptor in every round of the loop, also in the nested loops of boxes, and on Qt
    // installing no handler of its own for these three signals.
    auto* notifier = new QSocketNotifier(noted[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] { EndAsNoted(); });
}

bool TerminationSignalNoted()
{
    return signalNoted.load();
}

void AskMainThreadToEnd(void (*ending)())
{
    void (*none)() = nullptr;
    askedEnding.compare_exchange_strong(none, ending);
    Note();
}

bool OnMainThread()
{
    return ::syscall(SYS_gettid) == ::getpid();
}
