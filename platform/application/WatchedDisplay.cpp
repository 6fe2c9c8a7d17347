/*
 * Works out by string handling alone which display systems are in play and where their sockets
 * lie. DisplaySystemsQtMayTry reads a platform list through DisplaySystemOfPlatform;
 * SocketsOfDisplay takes a single system and the names from the environment. No state is kept
 * between calls.
 */
#include "platform/application/WatchedDisplay.h"

#include <algorithm>

TDisplaySystem DisplaySystemOfPlatform(std::string_view name)
{
    if (name == "xcb")
        return TDisplaySystem::X11;
    if (name == "wayland" || name.starts_with("wayland-"))
        return TDisplaySystem::Wayland;
    return TDisplaySystem::None;
}

std::vector<TDisplaySystem> DisplaySystemsQtMayTry(std::string_view list)
{
    if (list.empty())
        return {TDisplaySystem::X11, TDisplaySystem::Wayland};
    std::vector<TDisplaySystem> systems;
    while (!list.empty()) {
        const std::size_t end = std::min(list.find(';'), list.size());
        const std::string_view entry = list.substr(0, end);
        const TDisplaySystem system = DisplaySystemOfPlatform(entry.substr(0, entry.find(':')));
        // Keeps the order of first appearance without duplicates: "wayland;wayland-egl;xcb" gives
        // Wayland, X11.
        if (system != TDisplaySystem::None && std::find(systems.begin(), systems.end(), system) == systems.end())
            systems.push_back(system);
        // The last entry has no separator, so the step is clamped: "xcb" has end 3, and removing 4
        // characters would be undefined.
        list.remove_prefix(std::min(end + 1, list.size()));
    }
    // Empty for a list such as "offscreen", unlike the answer to an empty list.
    return systems;
}

std::vector<TDisplaySocketName> SocketsOfDisplay(TDisplaySystem system, const TDisplayNames& names)
{
    if (system == TDisplaySystem::X11) {
        if (!names.x11.starts_with(':'))
            return {};
        // ":N" or ":N.S": the server's number is what comes before the screen's.
        const std::string number = names.x11.substr(1, names.x11.find('.') - 1);
        // In ":10.2" the dot is at 3, so two characters are taken, "10"; without a dot the count
        // is huge and substr takes the rest.
        if (number.empty() || !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return {};
        const std::string path = "/tmp/.X11-unix/X" + number;
        return {{path, false}, {path, true}};
    }
    if (system == TDisplaySystem::Wayland) {
        if (!names.waylandSocket.empty())
            return {};
        const std::string name = names.wayland.empty() ? "wayland-0" : names.wayland;
        // Tested before the runtime folder, which an absolute path does without.
        if (name.starts_with('/'))
            return {{name, false}};
        if (names.runtimeFolder.empty())
            return {};
        return {{names.runtimeFolder + '/' + name, false}};
    }
    return {};
}
