#include "platform/application/DisplayConnection.h"

#include "platform/application/LastLine.h"
#include "platform/application/LostDisplayWatch.h"
#include "platform/application/TerminationSignals.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QString>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr char kLost[] = "die Verbindung zur grafischen Anzeige ist abgebrochen.";

// What Qt says while it connects is held back: if it gives up, only our line is shown; if it
// connects, everything is passed on as it was said.
struct HeldMessage {
    QtMsgType type;
    QByteArray category, file, function;
    int line;
    QString text;
};

QtMessageHandler previousHandler = nullptr;
std::vector<HeldMessage>* heldMessages = nullptr;

void HoldWhileConnecting(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (QtSaysDisplayIsLost(text))
        EndForLostDisplay();
    if (type == QtFatalMsg)
        EndWithLine("keine grafische Anzeige gefunden (DISPLAY oder WAYLAND_DISPLAY fehlt oder ist nicht erreichbar).");
    heldMessages->push_back({type, context.category, context.file, context.function, context.line, text});
}

void PassOn(const HeldMessage& m)
{
    const QMessageLogContext context(m.file.isNull() ? nullptr : m.file.constData(), m.line,
        m.function.isNull() ? nullptr : m.function.constData(), m.category.isNull() ? nullptr : m.category.constData());
    if (previousHandler)
        previousHandler(m.type, context, m.text);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(m.type, context, m.text)));
}

// Xlib, which Qt's X11 client uses beside xcb, prints its own line on a broken connection and
// calls exit(); its handler, set before it connects, ends the program on our path instead. It
// is looked up, not linked: a program on Wayland never loads it.
void HandLostXlibConnectionToUs()
{
    using IOErrorHandler = int (*)(void*);
    using SetIOErrorHandler = IOErrorHandler (*)(IOErrorHandler);
    void* xlib = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_GLOBAL);
    if (!xlib)
        return;
    if (auto set = reinterpret_cast<SetIOErrorHandler>(::dlsym(xlib, "XSetIOErrorHandler")))
        set([](void*) -> int { EndForLostDisplay(); });
}

// A crash while the display is gone is the loss, found out by Qt where it does not check: the
// screens that an X server killed a moment after the connection never describes, say.
struct sigaction previousCrash[2];
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS};

void CrashedWhereDisplayMayBeGone(int signal)
{
    if (!WatchedDisplayAnswers())
        EndWithLine(kLost);
    // Not the display: the crash goes on as it would have, to the handler before this one.
    for (std::size_t i = 0; i < std::size(kCrashSignals); ++i)
        if (kCrashSignals[i] == signal)
            ::sigaction(signal, &previousCrash[i], nullptr);
}

void HandCrashesToUs()
{
    struct sigaction action {};
    action.sa_handler = CrashedWhereDisplayMayBeGone;
    action.sa_flags = SA_NODEFER;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(kCrashSignals); ++i)
        ::sigaction(kCrashSignals[i], &action, &previousCrash[i]);
}

} // namespace

void EndForLostDisplay()
{
    if (OnMainThread())
        EndWithLine(kLost);
    // Another thread, Qt's event thread say: it must not end the process while the main thread
    // may be writing a save. The main thread ends it from its message loop, or sooner where it
    // calls on the display and hears of the loss itself. Should it never get there, this one
    // ends it after a long while.
    AskMainThreadToEnd([] { EndWithLine(kLost); });
    const std::time_t until = std::time(nullptr) + 120;
    while (std::time(nullptr) < until) {
        const timespec step{0, 100'000'000};
        ::nanosleep(&step, nullptr);
    }
    EndWithLine(kLost);
}

std::unique_ptr<QApplication> ConnectToDisplay(int& argc, char** argv, const std::string& name)
{
    // Qt takes X11 unless told otherwise; where only a Wayland display is named, take that.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "wayland");

    SetLastLineName(name);
    NoteTerminationSignals();
    ChooseWatchedDisplay();
    HandCrashesToUs();
    if (qgetenv("QT_QPA_PLATFORM").isEmpty() || qgetenv("QT_QPA_PLATFORM").startsWith("xcb"))
        HandLostXlibConnectionToUs();
    std::vector<HeldMessage> held;
    heldMessages = &held;
    previousHandler = qInstallMessageHandler(HoldWhileConnecting);
    auto application = std::make_unique<QApplication>(argc, argv);
    WatchForLostDisplay(previousHandler);
    heldMessages = nullptr;
    if (DisplayConnectionBroken())
        EndForLostDisplay();
    // Qt draws on X11 screens of 15 bits a pixel and more; on fewer the window stays black and
    // every paint is refused. That is a display the program cannot use, like none at all.
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen && screen->depth() > 0 && screen->depth() < 15) {
        char says[160];
        std::snprintf(says, sizeof says,
            "die grafische Anzeige hat %d Bit Farbtiefe; das Programm braucht mindestens 15 Bit.", screen->depth());
        EndWithLine(says);
    }
    for (const HeldMessage& m : held)
        PassOn(m);
    return application;
}
