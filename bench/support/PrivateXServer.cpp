/*
 * Starts Xvfb as a child process, learns its display number through a pipe, and ends and reaps it
 * in the destructor. The constructor returns only once the number has arrived, so the other
 * methods can rely on it. SetDpi uses a short connection of its own and must run before the
 * programs that are to read the value connect.
 */
#include "bench/support/PrivateXServer.h"

#include "bench/support/CpuTime.h"

#include <QByteArray>
#include <QtGlobal>

#include <xcb/xcb.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

extern char** environ;

namespace bench {

PrivateXServer::PrivateXServer(const std::string& screen)
{
    // Xvfb writes the display number it took to descriptor 3, the write end of this pipe.
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        throw std::runtime_error("no pipe for Xvfb");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Both pipe ends close on exec, but the copy on descriptor 3 does not, so Xvfb inherits just
    // that one.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 3);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string screenSize = screen;
    char* args[] = {const_cast<char*>("Xvfb"), const_cast<char*>("-displayfd"), const_cast<char*>("3"),
        const_cast<char*>("-screen"), const_cast<char*>("0"), screenSize.data(), const_cast<char*>("-nolisten"),
        const_cast<char*>("tcp"), const_cast<char*>("-noreset"), nullptr};
    const int spawned = ::posix_spawnp(&pid_, "Xvfb", &actions, nullptr, args, environ);
    // The parent's write end has to be closed before the read loop: while it is open, the loop
    // would see no end of file if Xvfb exited without writing.
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (spawned != 0) {
        pid_ = -1;
        ::close(pipeFds[0]);
        throw std::runtime_error("no Xvfb could be started (scripts/install-deps.sh installs it)");
    }
    std::string number;
    char c;
    while (::read(pipeFds[0], &c, 1) == 1 && c != '\n')
        number += c;
    ::close(pipeFds[0]);
    // A constructor that throws gets no destructor call, so the child is ended and reaped here.
    if (number.empty()) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
        throw std::runtime_error("Xvfb started but took no display");
    }
    display_ = ":" + number;
}

PrivateXServer::~PrivateXServer()
{
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
}

void PrivateXServer::UseForThisProcess() const
{
    ::setenv("DISPLAY", display_.c_str(), 1);
    qputenv("QT_QPA_PLATFORM", "xcb");
    CountServerCpu(pid_);
}

void PrivateXServer::SetDpi(int dpi) const
{
    xcb_connection_t* x = xcb_connect(display_.c_str(), nullptr);
    if (xcb_connection_has_error(x)) {
        xcb_disconnect(x);
        throw std::runtime_error("cannot reach " + display_);
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const std::string resources = "Xft.dpi:\t" + std::to_string(dpi) + "\n";
    // Replaces the root window's whole resource string, so other resources set there before are
    // gone.
    xcb_change_property(x, XCB_PROP_MODE_REPLACE, root, XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, 8,
        static_cast<uint32_t>(resources.size()), resources.data());
    // Waiting for this reply makes sure that the server has stored the property before the
    // connection closes.
    std::free(xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr));
    xcb_disconnect(x);
}

} // namespace bench
