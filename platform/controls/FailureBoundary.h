#pragma once
// The failure boundary between the platform and program code. Every handler the platform
// calls (a click, a mouse event, a key) runs through CallHandler, which hands whatever the
// handler throws to the failure display; Qt never sees an exception. The failure display
// belongs to the application, which installs it here when it is made.

#include <exception>
#include <functional>

// Runs a handler and hands any failure to the failure display. It never throws: a failure of
// the failure display itself is written to stderr as one line, and the program goes on.
void CallHandler(const std::function<void()>& handler) noexcept;
// Whether a handler is running: its work (a progress box, a failure box) may handle the events
// meanwhile, and no other handler may start from them.
bool HandlerRunning();

// What shows a failure that a handler raised. Until one is installed, the failure is written
// to stderr as one line.
using TFailureDisplay = void (*)(const std::exception& failure);
void SetFailureDisplay(TFailureDisplay display);
