/*
 * Starts the program, runs its message loop and turns failures into message boxes. RunApplication
 * looks for a display, makes the Qt application, has the forms built and enters Run, which lasts
 * until Terminate's posted exit arrives. While the loop runs, CallHandler catches what handlers
 * throw and passes it to HandleException. All of this goes through one global object that owns the
 * forms and keeps the main form and the terminated flag. The forms need a living QApplication, so
 * RunApplication destroys them before its local one goes.
 */
#include "platform/Application.h"

#include "platform/Exceptions.h"
#include "platform/Form.h"

#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Destroyed only after main has returned, when the Qt application is gone, so it must own no forms
// by then.
TApplication theApplication;

// Only the library's own exceptions know their class name; a std::runtime_error, for example, is
// reported as "Exception".
std::string ClassNameOf(const std::exception& failure)
{
    if (auto* own = dynamic_cast<const Exception*>(&failure))
        return own->ClassName();
    return "Exception";
}

std::string BaseName(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ProgramPath()
{
    // Qt knows the file path only while an application object exists; without one the path, and
    // with it the title, is empty.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath().toStdString();
    return {};
}

// Qt ends the process when it cannot reach a display; look first, and say so plainly.
bool DisplayAvailable()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.startsWith("wayland"))
        return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    // Other platforms, such as offscreen, need no display. An unset variable goes on to the X11
    // test below.
    if (!platform.isEmpty() && !platform.startsWith("xcb"))
        return true;
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    // xcb_connect hands back an object even when it fails, so the error has to be asked for, and
    // the object is released in either case.
    const bool ok = connection && xcb_connection_has_error(connection) == 0;
    if (connection)
        xcb_disconnect(connection);
    return ok;
}

} // namespace

TApplication* const Application = &theApplication;

TApplication::~TApplication() = default;

void TApplication::FormCreated(TForm* form)
{
    if (!mainForm_) {
        mainForm_ = form;
        // Once FormDestroyed has emptied mainForm_, the next form made becomes the main one, and
        // Run must be able to enter the loop again.
        terminated_ = false;
    }
}

void TApplication::FormDestroyed(TForm* form)
{
    if (mainForm_ == form)
        mainForm_ = nullptr;
}

void TApplication::Run()
{
    if (mainForm_)
        mainForm_->Show();
    // Tested after Show, because a handler that runs while the form appears may already have
    // called Terminate.
    if (!terminated_)
        QApplication::exec();
}

void TApplication::Terminate()
{
    // Keeps Run from entering a loop not yet begun. The posted exit ends one that is running,
    // after the handler that called this has returned.
    terminated_ = true;
    // exit, not quit: Qt's quit first asks every window to close, and the form's window leaves
    // that to the form, which would ask the application again.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

void TApplication::HandleException(const std::exception& failure)
{
    // Comes before either way of reporting, so that no form still holds the mouse when OnException
    // or the box takes over.
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* form = dynamic_cast<TForm*>(Components(i)))
            form->CancelMode();
    if (OnException)
        OnException(failure);
    else
        ShowException(failure);
}

void TApplication::ShowException(const std::exception& failure)
{
    // Asked for before the box opens, since the box then becomes the active window itself. It is
    // null when none of the program's windows is active.
    QWidget* active = QApplication::activeWindow();
    // Owned by the active window: window managers keep a box above the window that owns it.
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(Title()),
        QString::fromStdString(FailureDisplayText(failure.what())), QMessageBox::Ok, active);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    if (active)
        active->activateWindow();
}

std::string TApplication::Title() const
{
    return TitleFromFileName(ProgramPath());
}

// "/opt/LETTRINO.v2.bin" becomes "LETTRINO.v2.bin", then "LETTRINO", then "Lettrino". Only the
// letters A to Z are lowered, so the bytes of UTF-8 characters stay whole.
std::string TApplication::TitleFromFileName(const std::string& path)
{
    std::string title = BaseName(path);
    title = title.substr(0, title.find('.'));
    for (std::size_t i = 1; i < title.size(); ++i)
        if (title[i] >= 'A' && title[i] <= 'Z')
            title[i] = static_cast<char>(title[i] - 'A' + 'a');
    return title;
}

// Nothing a handler throws may travel on into Qt's event dispatch, which does not support
// exceptions. bad_alloc is caught ahead of std::exception, its base, so that it gets its own text.
void CallHandler(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::bad_alloc&) {
        Application->HandleException(EOutOfMemory(msg::OutOfMemory));
    } catch (const std::exception& failure) {
        Application->HandleException(failure);
    } catch (...) {
        Application->HandleException(Exception(msg::UnknownFailure));
    }
}

std::string FailureDisplayText(const std::string& message)
{
    // "Fehler" gets a period, "Halt!" does not, and "Was?" becomes "Was?.". Compared as unsigned,
    // so that a message ending in a UTF-8 byte above 127 gets one too.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > static_cast<unsigned char>('.'))
        return message + ".";
    return message;
}

std::string StartupFailureText(const std::exception& failure, const std::string& moduleName, const void* address)
{
    char hex[2 * sizeof(void*) + 1];
    std::snprintf(hex, sizeof hex, "%0*llX", static_cast<int>(2 * sizeof(void*)),
        static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(address)));
    const std::string message = failure.what();
    // Unlike FailureDisplayText, only a final period counts here, so "Halt!" does get one.
    const std::string stop = (!message.empty() && message.back() != '.') ? "." : "";
    const std::string table = msg::StartupFailure;
    const auto at = table.find("%p");
    // The address goes in as text first, so Format has only the four strings left to place. The
    // pattern must contain "%p".
    const std::string pattern = table.substr(0, at) + hex + table.substr(at + 2);
    return Format(pattern.c_str(), {ClassNameOf(failure), moduleName, message, stop});
}

int RunApplication(int argc, char** argv, const std::function<void()>& buildForms)
{
    if (!DisplayAvailable()) {
        std::fprintf(stderr, "%s: keine grafische Anzeige gefunden (DISPLAY fehlt oder ist nicht erreichbar).\n",
            argc > 0 ? BaseName(argv[0]).c_str() : "Lettrino");
        return EXIT_FAILURE;
    }
    // The forms lay themselves out in screen pixels and scale by their own rule.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication qtApplication(argc, argv);
    // Destroys the forms before the box opens, so none of them is on screen or handles events
    // while it waits. The address shown is that of RunApplication, not the place of the failure.
    auto showStartupFailure = [](const std::exception& failure) {
        Application->DestroyForms();
        QMessageBox box(QMessageBox::Critical, QString::fromUtf8(msg::ApplicationErrorCaption),
            QString::fromStdString(StartupFailureText(failure, BaseName(ProgramPath()),
                reinterpret_cast<const void*>(&RunApplication))),
            QMessageBox::Ok);
        box.exec();
        return EXIT_FAILURE;
    };
    try {
        buildForms();
    } catch (const std::bad_alloc&) {
        return showStartupFailure(EOutOfMemory(msg::OutOfMemory));
    } catch (const std::exception& failure) {
        return showStartupFailure(failure);
    }
    Application->Run();
    Application->DestroyForms();
    return EXIT_SUCCESS;
}
