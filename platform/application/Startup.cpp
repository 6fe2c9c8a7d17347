#include "platform/application/Startup.h"

#include "platform/application/Accessibility.h"
#include "platform/application/Application.h"
#include "platform/application/DesignFonts.h"
#include "platform/application/DisplayConnection.h"
#include "platform/application/TerminationSignals.h"
#include "platform/core/Exceptions.h"
#include "platform/core/ProgramFile.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdlib>
#include <future>

#include <fontconfig/fontconfig.h>

namespace {

int ShowStartupFailure(const Exception& failure)
{
    Application->DestroyForms();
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
    const std::string program = argc > 0 ? std::string(argv[0]) : "Lettrino";
    // The forms measure their fonts before they are shown. Fontconfig reads its configuration
    // and its font caches meanwhile, while Qt connects to the display, and takes the design's
    // fonts.
    auto fontConfiguration = std::async(std::launch::async, [] {
        FcInit();
        BindDesignFonts();
    });
    const auto qtApplication = ConnectToDisplay(argc, argv, program.substr(program.find_last_of('/') + 1));
    fontConfiguration.wait();
    InstallAccessibility();
    EndOnTerminationSignals();
    int exitCode = EXIT_SUCCESS;
    try {
        buildForms();
        // The window is mapped while its pictures decode.
        Application->ShowMainForm();
    } catch (...) {
        PassCaughtFailure([&](const Exception& failure) { exitCode = ShowStartupFailure(failure); });
        return exitCode;
    }
    Application->Run();
    Application->DestroyForms();
    return EXIT_SUCCESS;
}
