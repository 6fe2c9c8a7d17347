/*
 * Takes the program from launch to exit. It first looks for a display, then makes Qt's application
 * object, has the caller build the forms, runs the event loop and destroys the forms while Qt's
 * object still exists. A failure during building is shown in a message box and the loop is never
 * entered.
 */
#include "platform/Startup.h"

#include "platform/Application.h"
#include "platform/Exceptions.h"

#include <QApplication>
#include <QMessageBox>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Qt ends the process when it cannot reach a display; look first, and say so plainly.
bool DisplayAvailable()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.startsWith("wayland"))
        return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    // "offscreen", for one, needs no X server and passes untested; an unset platform or "xcb" goes
    // on to the connection test.
    if (!platform.isEmpty() && !platform.startsWith("xcb"))
        return true;
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    // xcb_connect returns an object even when it fails, so the error has to be asked for, and the
    // object is released either way.
    const bool ok = connection && xcb_connection_has_error(connection) == 0;
    if (connection)
        xcb_disconnect(connection);
    return ok;
}

int ShowStartupFailure(const Exception& failure)
{
    // The half-built forms go before the box starts an event loop of its own, in which they could
    // still receive events.
    Application->DestroyForms();
    QMessageBox box(QMessageBox::Critical, QString::fromUtf8(msg::ApplicationErrorCaption),
        QString::fromStdString(StartupFailureText(failure, TApplication::ProgramFileName(),
            reinterpret_cast<const void*>(&RunApplication))),
        QMessageBox::Ok);
    box.exec();
    return EXIT_FAILURE;
}

} // namespace

std::string StartupFailureText(const Exception& failure, const std::string& moduleName, const void* address)
{
    const std::string message = failure.Message();
    return Format(msg::StartupFailure, {failure.ClassName(), moduleName, address, message, FullStopFor(message)});
}

int RunApplication(int argc, char** argv, const std::function<void()>& buildForms)
{
    if (!DisplayAvailable()) {
        const std::string program = argc > 0 ? std::string(argv[0]) : "Lettrino";
        // Without a slash npos + 1 wraps to 0 and the whole name stays; "/opt/bin/game" prints as
        // "game".
        std::fprintf(stderr, "%s: keine grafische Anzeige gefunden (DISPLAY fehlt oder ist nicht erreichbar).\n",
            program.substr(program.find_last_of('/') + 1).c_str());
        return EXIT_FAILURE;
    }
    // The forms lay themselves out in screen pixels and scale by their own rule.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    // Must come after the qputenv, as Qt reads the scaling setting while starting up.
    QApplication qtApplication(argc, argv);
    int exitCode = EXIT_SUCCESS;
    try {
        buildForms();
    } catch (...) {
        // exitCode stays EXIT_SUCCESS unless the lambda is called.
        PassCaughtFailure([&](const Exception& failure) { exitCode = ShowStartupFailure(failure); });
        return exitCode;
    }
    Application->Run();
    Application->DestroyForms();
    return EXIT_SUCCESS;
}
