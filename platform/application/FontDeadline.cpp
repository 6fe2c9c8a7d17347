#include "platform/application/FontDeadline.h"

#include "platform/application/DesignFonts.h"
#include "platform/application/Ending.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

namespace {

// How long fontconfig may take to read its configuration and caches: a cold cache on a busy
// machine takes a second or two; a configuration that never ends (a FIFO, /dev/zero) never does.
// Timed by a clock that a step of the wall clock does not move.
constexpr auto kFontsWithin = std::chrono::seconds(8);

} // namespace

std::future<void> PrepareFontsWithinDeadline()
{
    std::promise<void> ready;
    std::future<void> fonts = ready.get_future();
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread([ready = std::move(ready), done]() mutable {
        PrepareDesignFonts();
        done->store(true);
        ready.set_value();
    }).detach();
    std::thread([done] {
        const auto until = std::chrono::steady_clock::now() + kFontsWithin;
        while (!done->load()) {
            if (TerminationSignalNoted())
                EndQuietly();
            if (std::chrono::steady_clock::now() >= until) {
                char says[400];
                const char* file = std::getenv("FONTCONFIG_FILE");
                std::snprintf(says, sizeof says,
                    "die Schriftkonfiguration (fontconfig%s%s) antwortet nicht; ohne Schriften kann das Programm nicht starten.",
                    file ? ", FONTCONFIG_FILE=" : "", file ? file : "");
                EndWithLine(says);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }).detach();
    return fonts;
}
