/*
 * Tables of inputs and expected results pin down three steps: which display system a platform name
 * stands for, which systems a platform list lets Qt try, and which sockets belong to a system.
 * TDisplaySystem links the steps, but each is tested apart, with its input passed as arguments.
 */
#include "platform/application/WatchedDisplay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using enum TDisplaySystem;

// A suffix counts only after a hyphen: "wayland-egl" is Wayland, while "waylandish" and "xcbx" are
// None.
TEST(WatchedDisplay, IsThatOfThePlatformQtTookAndNoOther)
{
    const std::pair<const char*, TDisplaySystem> cases[] = {
        {"xcb", X11},
        {"wayland", Wayland},
        {"wayland-egl", Wayland},
        {"wayland-brcm", Wayland},
        {"offscreen", None},
        {"minimal", None},
        {"vnc", None},
        {"eglfs", None},
        {"linuxfb", None},
        {"waylandish", None},
        {"xcbx", None},
        {"", None},
    };
    // EXPECT lets the remaining rows run after a failure, and the streamed name tells which row
    // failed.
    for (const auto& [platform, system] : cases)
        EXPECT_EQ(DisplaySystemOfPlatform(platform), system) << platform;
}

// Order is kept, options after a colon are ignored and repeats merge: "wayland-egl;wayland;xcb"
// gives Wayland once, then X11. Empty entries add nothing, yet a wholly empty list gives both
// systems.
TEST(WatchedDisplay, WhileQtConnectsIsAnyOfTheListThatIsADisplay)
{
    const std::pair<const char*, std::vector<TDisplaySystem>> cases[] = {
        {"", {X11, Wayland}},
        {"xcb", {X11}},
        {"wayland", {Wayland}},
        {"xcb;wayland", {X11, Wayland}},
        {"wayland;xcb", {Wayland, X11}},
        {"wayland-egl;wayland;xcb", {Wayland, X11}},
        {"xcb:nograb;offscreen", {X11}},
        {"offscreen:configfile=/tmp/screens.json", {}},
        {"linuxfb:fb=/dev/null", {}},
        {";;xcb;", {X11}},
        {"eglfs", {}},
    };
    for (const auto& [list, systems] : cases)
        EXPECT_EQ(DisplaySystemsQtMayTry(list), systems) << list;
}

// For X11 the screen number drops out, so ":5.1" still gives X5, and a host before the colon gives
// no socket. A Wayland name is joined to the runtime folder unless it is an absolute path.
TEST(WatchedDisplay, ListensWhereItsClientFindsIt)
{
    struct Case {
        TDisplaySystem system;
        TDisplayNames names;
        std::vector<TDisplaySocketName> sockets;
    };
    const std::string x5 = "/tmp/.X11-unix/X5";
    const Case cases[] = {
        {X11, {":5", "wl-t", "", "/run/user/7"}, {{x5, false}, {x5, true}}},
        {X11, {":5.1", "", "", ""}, {{x5, false}, {x5, true}}},
        {X11, {":12", "", "", ""}, {{"/tmp/.X11-unix/X12", false}, {"/tmp/.X11-unix/X12", true}}},
        {X11, {"otherhost:0", "", "", ""}, {}},
        {X11, {"", "wl-t", "", "/run/user/7"}, {}},
        {X11, {":", "", "", ""}, {}},
        {X11, {":x", "", "", ""}, {}},
        {Wayland, {":5", "wl-t", "", "/run/user/7"}, {{"/run/user/7/wl-t", false}}},
        {Wayland, {"", "/tmp/compositor", "", ""}, {{"/tmp/compositor", false}}},
        {Wayland, {"", "", "", "/run/user/7"}, {{"/run/user/7/wayland-0", false}}},
        {Wayland, {"", "wl-t", "", ""}, {}},
        {Wayland, {"", "wl-t", "9", "/run/user/7"}, {}},
        {None, {":5", "wl-t", "", "/run/user/7"}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SocketsOfDisplay(c.system, c.names), c.sockets)
            << static_cast<int>(c.system) << " DISPLAY=" << c.names.x11 << " WAYLAND_DISPLAY=" << c.names.wayland;
}

} // namespace
