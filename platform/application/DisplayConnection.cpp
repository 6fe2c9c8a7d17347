#include "platform/application/DisplayConnection.h"

#include "platform/application/LastLine.h"
#include "platform/application/TerminationSignals.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QString>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

#include <xcb/xcb.h>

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

// Qt says that its connection broke, then ends the process: X11 with exit(), which would run
// the destructors of every static object while the forms and Qt's own stores are half gone,
// Wayland with _exit() on whichever thread found it. Either way nothing can be shown or asked
// any more, so the program ends on its own path instead, and the message goes unsaid.
bool SaysDisplayIsLost(const QString& text)
{
    return text.contains(QLatin1String("X11 connection broke")) || text.contains(QLatin1String("Wayland connection"));
}

void HoldWhileConnecting(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (SaysDisplayIsLost(text))
        EndForLostDisplay();
    if (type == QtFatalMsg)
        EndWithLine("keine grafische Anzeige gefunden (DISPLAY oder WAYLAND_DISPLAY fehlt oder ist nicht erreichbar).");
    heldMessages->push_back({type, context.category, context.file, context.function, context.line, text});
}

bool DisplayAnswers();

// Whether the connection Qt made is broken. Qt goes on for a moment after the display went,
// warning of what it then cannot do (a window icon larger than the requests a dead connection
// takes, say): those warnings are the loss too, said in Qt's words.
bool ConnectionBroken()
{
    if (!qGuiApp)
        return false;
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        return x11->connection() && xcb_connection_has_error(x11->connection()) != 0;
    return !DisplayAnswers();
}

void WatchForLostDisplay(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if ((type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg) && (SaysDisplayIsLost(text) || ConnectionBroken()))
        EndForLostDisplay();
    if (previousHandler)
        previousHandler(type, context, text);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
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
// screens that an X server killed a moment after the connection never describes, say. The
// display's sockets are worked out beforehand, for the crash handler to try them.
struct DisplaySocket {
    sockaddr_un address{};
    socklen_t length = 0;
};
DisplaySocket displaySockets[2];
struct sigaction previousCrash[2];
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS};

void SetSocket(DisplaySocket& socket, const char* path, bool abstract)
{
    socket.address.sun_family = AF_UNIX;
    const std::size_t offset = abstract ? 1 : 0;
    const std::size_t length = std::strlen(path);
    if (length + offset >= sizeof socket.address.sun_path)
        return;
    std::memcpy(socket.address.sun_path + offset, path, length);
    socket.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + length);
}

void FindDisplaySockets()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    const QByteArray x11 = qgetenv("DISPLAY");
    if (platform.startsWith("wayland") && !wayland.isEmpty()) {
        const QByteArray path = wayland.startsWith('/') ? wayland : qgetenv("XDG_RUNTIME_DIR") + '/' + wayland;
        SetSocket(displaySockets[0], path.constData(), false);
    } else if ((platform.isEmpty() || platform.startsWith("xcb")) && x11.startsWith(':')) {
        // ":N" or ":N.S": the server's socket, in the file system and in the abstract space.
        const QByteArray path = "/tmp/.X11-unix/X" + x11.mid(1).split('.').first();
        SetSocket(displaySockets[0], path.constData(), false);
        SetSocket(displaySockets[1], path.constData(), true);
    }
}

bool DisplayAnswers()
{
    for (const DisplaySocket& socket : displaySockets) {
        if (socket.length == 0)
            continue;
        const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (probe < 0)
            return true;
        const bool answers = ::connect(probe, reinterpret_cast<const sockaddr*>(&socket.address), socket.length) == 0;
        ::close(probe);
        if (answers)
            return true;
    }
    return displaySockets[0].length == 0 && displaySockets[1].length == 0;
}

void CrashedWhereDisplayMayBeGone(int signal)
{
    if (!DisplayAnswers())
        EndWithLine(kLost);
    // Not the display: the crash goes on as it would have, to the handler before this one.
    for (std::size_t i = 0; i < std::size(kCrashSignals); ++i)
        if (kCrashSignals[i] == signal)
            ::sigaction(signal, &previousCrash[i], nullptr);
}

void HandCrashesToUs()
{
    FindDisplaySockets();
    if (displaySockets[0].length == 0)
        return;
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
    HandCrashesToUs();
    if (qgetenv("QT_QPA_PLATFORM").isEmpty() || qgetenv("QT_QPA_PLATFORM").startsWith("xcb"))
        HandLostXlibConnectionToUs();
    std::vector<HeldMessage> held;
    heldMessages = &held;
    previousHandler = qInstallMessageHandler(HoldWhileConnecting);
    auto application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(WatchForLostDisplay);
    heldMessages = nullptr;
    if (ConnectionBroken())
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
