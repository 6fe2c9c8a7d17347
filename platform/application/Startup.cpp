/*
 * Carries the process from its arguments to its exit code. The steps before ConnectToDisplay work
 * without a Qt application and settle the scale variable while Qt has yet to read it; the later
 * ones rely on the connection. Exceptions from building the forms, checking the scale or showing
 * the main form are caught here, while the Qt application still lives to show a box.
 */
#include "platform/application/Startup.h"

#include "platform/accessibility/Accessibility.h"
#include "platform/application/Application.h"
#include "platform/application/DesignFonts.h"
#include "platform/application/DisplayConnection.h"
#include "platform/application/Ending.h"
#include "platform/application/FontDeadline.h"
#include "platform/application/ProcessLimits.h"
#include "platform/application/Reserves.h"
#include "platform/application/ScaleRestart.h"
#include "platform/core/Exceptions.h"
#include "platform/core/ProgramFile.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdlib>
#include <future>
#include <memory>
#include <vector>

namespace {

int ShowStartupFailure(const Exception& failure)
{
    // The box runs an event loop of its own, in which forms left half built would still receive
    // events.
    Application->DestroyForms();
    // The address shown is RunApplication's own, not the place of the throw.
    QMessageBox box(QMessageBox::Critical, QString::fromUtf8(msg::ApplicationErrorCaption),
        QString::fromStdString(StartupFailureText(failure, ProgramFileName(),
            reinterpret_cast<const void*>(&RunApplication))),
        QMessageBox::Ok);
    box.exec();
    return EXIT_FAILURE;
}

} // namespace

std::string StartupFailureText(const Exception& failure, const std::string& moduleName, const void* address)
{
    const std::string message = failure.Message();
    return Format(msg::StartupFailure, {failure.ClassName(), moduleName, address, message, FullStopFor(message, TFullStop::UnlessPresent)});
}

int RunApplication(int argc, char** argv, const std::function<void()>& buildForms)
{
    // Every ending's handler, first: a signal that comes from here on waits for the message
    // loop; before here, it ends the program as it would any other.
    const std::string program = argc > 0 ? std::string(argv[0]) : "Lettrino";
    // Without a slash, find_last_of gives npos, and adding 1 wraps to 0, so the whole name is
    // kept; "/usr/bin/x" gives "x".
    InstallEndings(program.substr(program.find_last_of('/') + 1));
    CheckProcessLimits();
    TakeReserves();
    TakeOnlyAScaleThatIsANumber();
    // Copied before Qt sees argv, since QApplication removes the options it recognises; execv
    // needs the closing null pointer.
    std::vector<char*> arguments(argv, argv + argc);
    arguments.push_back(nullptr);
    // The forms measure their fonts before they are shown.
    std::future<void> fonts = PrepareFontsWithinDeadline();
    const auto qtApplication = ConnectToDisplay(argc, argv);
    fonts.wait();
    UseDesignFonts();
    InstallAccessibility(Application->Title());
    HearEndingsInMessageLoop();
    int exitCode = EXIT_SUCCESS;
    try {
        buildForms();
        StartAgainAtAScaleThatFits(arguments.data());
        // The window is mapped while its pictures decode.
        Application->ShowMainForm();
    } catch (...) {
        // exitCode changes only if the lambda is called.
        PassCaughtFailure([&](const Exception& failure) { exitCode = ShowStartupFailure(failure); });
        return exitCode;
    }
    Application->Run();
    Application->DestroyForms();
    return EXIT_SUCCESS;
}
