#include "platform/application/ProcessLimits.h"

#include "platform/application/Ending.h"

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

namespace {

// Descriptors: the idle program holds about twenty (the display, GLib's and Qt's wake-ups, D-Bus,
// fontconfig), a save three more, the failure box a few; below this start-up fails.
constexpr rlim_t kDescriptorsNeeded = 64;
// Address space: Qt, its threads' stacks and their memory arenas reserve this much before the
// window is shown.
constexpr rlim_t kAddressSpaceNeeded = rlim_t{1} << 30;

} // namespace

void CheckProcessLimits()
{
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < kDescriptorsNeeded) {
        const rlim_t wanted = files.rlim_max == RLIM_INFINITY ? kDescriptorsNeeded : std::min(files.rlim_max, kDescriptorsNeeded);
        files.rlim_cur = wanted;
        ::setrlimit(RLIMIT_NOFILE, &files);
        ::getrlimit(RLIMIT_NOFILE, &files);
        if (files.rlim_cur < kDescriptorsNeeded) {
            char says[200];
            std::snprintf(says, sizeof says,
                "zu wenige offene Dateien erlaubt (ulimit -n %llu); das Programm braucht mindestens %llu.",
                static_cast<unsigned long long>(files.rlim_cur), static_cast<unsigned long long>(kDescriptorsNeeded));
            EndWithLine(says);
        }
    }
    rlimit memory{};
    if (::getrlimit(RLIMIT_AS, &memory) == 0 && memory.rlim_cur != RLIM_INFINITY && memory.rlim_cur < kAddressSpaceNeeded) {
        char says[200];
        std::snprintf(says, sizeof says,
            "zu wenig Adressraum erlaubt (ulimit -v %llu); das Programm braucht mindestens %llu.",
            static_cast<unsigned long long>(memory.rlim_cur / 1024), static_cast<unsigned long long>(kAddressSpaceNeeded / 1024));
        EndWithLine(says);
    }
}
