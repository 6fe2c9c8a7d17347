#include "platform/application/LastLine.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

// Plain characters, never destroyed: the line may be said while exit() tears down elsewhere.
char programName[256] = "Lettrino";
std::atomic_flag said = ATOMIC_FLAG_INIT;

[[noreturn]] void WaitForTheOther()
{
    // The thread that won prints and ends the process in a moment.
    for (;;)
        ::pause();
}

} // namespace

void SetLastLineName(const std::string& name)
{
    const std::size_t length = std::min(name.size(), sizeof programName - 1);
    std::memcpy(programName, name.data(), length);
    programName[length] = '\0';
}

void EndWithLine(const char* says)
{
    if (said.test_and_set())
        WaitForTheOther();
    char line[1024];
    std::size_t length = 0;
    for (const char* part : {static_cast<const char*>(programName), ": ", says, "\n"}) {
        const std::size_t n = std::min(std::strlen(part), sizeof line - 1 - length);
        std::memcpy(line + length, part, n);
        length += n;
    }
    if (line[length - 1] != '\n')
        line[length++] = '\n';
    // One write, not stdio: its lock may be held by the thread this one interrupts. A stderr
    // that is a closed pipe gives a failed write, as SIGPIPE is ignored.
    [[maybe_unused]] const ssize_t ignored = ::write(STDERR_FILENO, line, length);
    std::_Exit(EXIT_FAILURE);
}

void EndQuietly()
{
    if (said.test_and_set())
        WaitForTheOther();
    std::_Exit(EXIT_SUCCESS);
}
