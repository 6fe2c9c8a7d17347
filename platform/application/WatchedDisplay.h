#pragma once
// Which display the program watches for its loss: the one Qt connected to, never one that a
// variable merely names. A Wayland session often still names an X server that has gone, and an
// X11 session a compositor that has; reading such a display as lost would end a program whose
// own display is well. Decided on names alone, without asking any display.

#include <string>
#include <string_view>
#include <vector>

enum class TDisplaySystem { None, X11, Wayland };

// The system of the platform Qt took, by the name it gives it (QGuiApplication::platformName()):
// "xcb" is X11; "wayland" and its kin ("wayland-egl") Wayland; every other (offscreen, vnc,
// eglfs, linuxfb) has no display that the program could lose.
TDisplaySystem DisplaySystemOfPlatform(std::string_view platformName);

// The systems Qt may try while it connects, given QT_QPA_PLATFORM: a list separated by ';', each
// name with its options after ':'. Empty: X11 or Wayland, as the session leads Qt to choose.
std::vector<TDisplaySystem> DisplaySystemsQtMayTry(std::string_view platformList);

// What names the displays: DISPLAY, WAYLAND_DISPLAY, WAYLAND_SOCKET, XDG_RUNTIME_DIR.
struct TDisplayNames {
    std::string x11;
    std::string wayland;
    std::string waylandSocket;
    std::string runtimeFolder;
};

// A Unix socket a display listens on: a path in the file system, or in the abstract space.
struct TDisplaySocketName {
    std::string path;
    bool abstract = false;
    bool operator==(const TDisplaySocketName&) const = default;
};

// Where the display of the given system listens, as its client finds it: X11's ":N" or ":N.S" at
// /tmp/.X11-unix/XN, in the file system and in the abstract space; Wayland's socket by its name,
// a relative one (and "wayland-0" when none is named) in the runtime folder. None for a display
// on another host, or a Wayland connection handed over as an open descriptor: those are not
// watched by their socket.
std::vector<TDisplaySocketName> SocketsOfDisplay(TDisplaySystem system, const TDisplayNames& names);
