#pragma once
// Start-up, with its own failure boundary: makes the Qt application, builds the forms, runs
// the message loop and destroys the forms. A failure while the forms are built is shown in
// the "Anwendungsfehler" box and ends the program with exit code 1; without a display the
// program says so in one line on stderr and ends with 1.

#include <functional>
#include <string>

class Exception;

int RunApplication(int argc, char** argv, const std::function<void()>& buildForms);

// The text of the start-up failure box: the failure's class, the program's file name, a code
// address, then on a line of its own the message with its full stop.
std::string StartupFailureText(const Exception& failure, const std::string& moduleName, const void* address);
