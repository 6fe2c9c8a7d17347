#pragma once
// An X server of a benchmark's own: Xvfb on a display number it picks itself, ended with the
// object. It does not reset when its last client goes, as a desktop's server never does between
// two programs: a reset runs while the next program connects and weighs on whichever of the two
// starts more work at once.

#include <sys/types.h>

#include <string>

namespace bench {

class PrivateXServer {
public:
    // Starts Xvfb with one screen of the given size ("1280x1024x24"); throws std::runtime_error
    // with a line to print if it cannot.
    explicit PrivateXServer(const std::string& screen);
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    // Its display name, ":<number>".
    const std::string& Display() const { return display_; }
    pid_t Pid() const { return pid_; }

    // Makes this process's Qt show its windows there, in screen pixels, and counts the server's
    // CPU time with this process's: the server paints for it. Call before QApplication is made.
    void UseForThisProcess() const;
    // Sets the resolution that programs read from the server's resources when they connect, as
    // a desktop scaled by dpi / 96 does (Xft.dpi 192 at 200 %); throws std::runtime_error if
    // the server cannot be reached.
    void SetDpi(int dpi) const;

private:
    pid_t pid_ = -1;
    std::string display_;
};

} // namespace bench
