#include "platform/application/TerminationSignals.h"

#include "platform/application/Application.h"
#include "platform/forms/Form.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The pipe from the handler to the message loop: writing to it is all a handler may safely do.
int noted[2] = {-1, -1};

void NoteSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    // A full pipe already holds a note.
    [[maybe_unused]] const ssize_t ignored = ::write(noted[1], &byte, 1);
    errno = saved;
}

void EndAsClose()
{
    char bytes[64];
    while (::read(noted[0], bytes, sizeof bytes) > 0) {
    }
    if (TForm* form = Application->MainForm())
        form->Close();
    else
        Application->Terminate();
}

} // namespace

void EndOnTerminationSignals()
{
    if (noted[0] >= 0 || ::pipe2(noted, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* notifier = new QSocketNotifier(noted[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] { EndAsClose(); });
    struct sigaction action {};
    action.sa_handler = NoteSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (const int signal : kSignals) {
        struct sigaction previous {};
        // A signal ignored by whoever started us (nohup) stays ignored.
        if (::sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler != SIG_IGN)
            ::sigaction(signal, &action, nullptr);
    }
}
