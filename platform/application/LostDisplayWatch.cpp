#include "platform/application/LostDisplayWatch.h"

#include "platform/application/Ending.h"
#include "platform/application/WatchedDisplay.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QString>

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

#include <xcb/xcb.h>

namespace {

// The displays' sockets, worked out beforehand: the crash handler may only try them. While Qt
// connects, those of each display it may take; then those of the one it took. Each set is
// written before it is watched, and never again.
struct DisplaySocket {
    sockaddr_un address{};
    socklen_t length = 0;
};
// X11's two sockets and Wayland's one.
struct DisplaySockets {
    DisplaySocket sockets[3];
};
DisplaySockets whileConnecting, connected;
std::atomic<const DisplaySockets*> watched{&whileConnecting};

QtMessageHandler passOnTo = nullptr;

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

void WatchEveryWarning(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if ((type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg) &&
        (QtSaysDisplayIsLost(text) || DisplayConnectionBroken()))
        EndForLostDisplay();
    if (passOnTo)
        passOnTo(type, context, text);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}

void FindSockets(DisplaySockets& into, const std::vector<TDisplaySystem>& systems)
{
    const TDisplayNames names{qEnvironmentVariable("DISPLAY").toStdString(),
        qEnvironmentVariable("WAYLAND_DISPLAY").toStdString(), qEnvironmentVariable("WAYLAND_SOCKET").toStdString(),
        qEnvironmentVariable("XDG_RUNTIME_DIR").toStdString()};
    std::size_t found = 0;
    for (const TDisplaySystem system : systems)
        for (const TDisplaySocketName& name : SocketsOfDisplay(system, names))
            if (found < std::size(into.sockets))
                SetSocket(into.sockets[found++], name.path.c_str(), name.abstract);
}

} // namespace

void WatchDisplaysQtMayTake()
{
    FindSockets(whileConnecting, DisplaySystemsQtMayTry(qgetenv("QT_QPA_PLATFORM").toStdString()));
}

void WatchDisplayQtTook()
{
    FindSockets(connected, {DisplaySystemOfPlatform(QGuiApplication::platformName().toStdString())});
    watched.store(&connected);
}

bool WatchedDisplayAnswers()
{
    bool any = false;
    for (const DisplaySocket& socket : watched.load()->sockets) {
        if (socket.length == 0)
            continue;
        any = true;
        const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (probe < 0)
            return true;
        const bool answers = ::connect(probe, reinterpret_cast<const sockaddr*>(&socket.address), socket.length) == 0;
        ::close(probe);
        if (answers)
            return true;
    }
    return !any;
}

// Qt says that its connection broke, then ends the process: X11 with exit(), which would run
// the destructors of every static object while the forms and Qt's own stores are half gone,
// Wayland with _exit() on whichever thread found it. Either way nothing can be shown or asked
// any more, so the program ends on its own path instead, and the message goes unsaid.
bool QtSaysDisplayIsLost(const QString& text)
{
    // Relies on Qt: the words its xcb and Wayland clients warn with as the connection breaks ("The
    // X11 connection broke", "The Wayland connection broke", "The Wayland connection experienced a
    // fatal error"); checked on 6.4, 6.8, 6.11. Pinned by EndToEnd.Ending (X11) and
    // EndToEnd.EndingEdges (Wayland).
    return text.contains(QLatin1String("X11 connection broke")) || text.contains(QLatin1String("Wayland connection"));
}

// Qt goes on for a moment after the display went, warning of what it then cannot do (a window
// icon larger than the requests a dead connection takes, say): those warnings are the loss too,
// said in Qt's words.
bool DisplayConnectionBroken()
{
    if (!qGuiApp)
        return false;
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        return x11->connection() && xcb_connection_has_error(x11->connection()) != 0;
    return !WatchedDisplayAnswers();
}

void WatchForLostDisplay(QtMessageHandler passOn)
{
    passOnTo = passOn;
    qInstallMessageHandler(WatchEveryWarning);
}
