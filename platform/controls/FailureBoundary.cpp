#include "platform/controls/FailureBoundary.h"

#include "platform/core/Exceptions.h"
#include "platform/core/ProgramFile.h"

#include <cstdio>
#include <string>

namespace {

constinit TFailureDisplay failureDisplay = nullptr;
constinit int handlersRunning = 0;

// A failure written where it cannot fail again, as one line.
void ReportOnStderr(const std::string& what, const Exception& failure)
{
    std::string line = ProgramFileName() + ": " + what + failure.ClassName() + ": " + failure.Message();
    for (char& c : line)
        if (c == '\n' || c == '\r')
            c = ' ';
    std::fprintf(stderr, "%s\n", line.c_str());
}

// A failure that the failure display itself raised. Only for use inside a catch block.
void ReportFailedDisplay() noexcept
{
    try {
        PassCaughtFailure([](const Exception& failure) { ReportOnStderr("Fehler in der Fehleranzeige: ", failure); });
    } catch (...) {
        std::fputs("Fehler in der Fehleranzeige\n", stderr);
    }
}

} // namespace

void SetFailureDisplay(TFailureDisplay display)
{
    failureDisplay = display;
}

bool HandlerRunning()
{
    return handlersRunning > 0;
}

void CallHandler(const std::function<void()>& handler) noexcept
{
    // Counted until the failure, if any, has been shown: the failure box stands inside the handler.
    struct Running {
        Running() { ++handlersRunning; }
        ~Running() { --handlersRunning; }
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;
    } running;
    try {
        handler();
    } catch (...) {
        try {
            PassCaughtFailure([](const Exception& failure) {
                if (failureDisplay)
                    failureDisplay(failure);
                else
                    ReportOnStderr("", failure);
            });
        } catch (...) {
            ReportFailedDisplay();
        }
    }
}
