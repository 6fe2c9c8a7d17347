#include "bench/support/CpuTime.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace bench {
namespace {

pid_t countedServer = -1;

// CPU seconds of the X server, all its threads, to the nanosecond: the scheduler's own account,
// since the clock ticks of /proc/<pid>/stat are coarser than a command of twenty tiles. The
// files are opened at the first reading, once the server runs all its threads, so that a
// reading costs little beside what it measures.
double ServerCpu()
{
    static const std::vector<int> files = [] {
        namespace fs = std::filesystem;
        std::vector<int> opened;
        std::error_code error;
        for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(countedServer) + "/task", error))
            if (const int fd = ::open((task.path() / "schedstat").c_str(), O_RDONLY | O_CLOEXEC); fd >= 0)
                opened.push_back(fd);
        return opened;
    }();
    double seconds = 0;
    for (const int fd : files) {
        char text[64] = {};
        if (::pread(fd, text, sizeof text - 1, 0) > 0)
            seconds += static_cast<double>(std::strtoull(text, nullptr, 10)) * 1e-9;
    }
    return seconds;
}

} // namespace

double ProcessCpu()
{
    timespec t {};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double CountedCpu()
{
    return countedServer > 0 ? ProcessCpu() + ServerCpu() : ProcessCpu();
}

void CountServerCpu(pid_t server) { countedServer = server; }

} // namespace bench
