#pragma once
// Connecting to the display: making the Qt application. When Qt cannot reach any display it
// would print several lines and abort; here that is one line on stderr and exit code 1,
// found out by Qt's own connection, not by a second one made only to look.

#include <memory>
#include <string>

class QApplication;

// Makes the Qt application on the display the environment names. Without a display it can
// reach, writes "<programName>: keine grafische Anzeige ..." as one line and ends the process
// with exit code 1. argc must outlive the application.
std::unique_ptr<QApplication> ConnectToDisplay(int& argc, char** argv, const std::string& programName);
