#include "platform/application/Startup.h"

#include "platform/accessibility/Accessibility.h"
#include "platform/application/Application.h"
#include "platform/application/DesignFonts.h"
#include "platform/application/DisplayConnection.h"
#include "platform/application/LastLine.h"
#include "platform/application/ProcessLimits.h"
#include "platform/application/TerminationSignals.h"
#include "platform/core/Exceptions.h"
#include "platform/core/ProgramFile.h"
#include "platform/forms/Form.h"
#include "platform/forms/ScreenScaling.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <thread>
#include <unistd.h>
#include <vector>

#include <fontconfig/fontconfig.h>
#include <xcb/xcb.h>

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

// How long fontconfig may take to read its configuration and caches: a cold cache on a busy
// machine takes a second or two; a configuration that never ends (a FIFO, /dev/zero) never does.
constexpr auto kFontsWithin = std::chrono::seconds(8);

// Fontconfig reads its configuration and its font caches while Qt connects to the display, and
// takes the design's fonts. A watch beside it ends the program with one line if that never
// ends, wherever the main thread waits for it meanwhile (in Qt's font database, say), and ends
// it as a close would if a signal to end comes first: no form exists yet.
std::future<void> PrepareFonts()
{
    std::promise<void> ready;
    std::future<void> fonts = ready.get_future();
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread([ready = std::move(ready), done]() mutable {
        FcInit();
        BindDesignFonts();
        done->store(true);
        ready.set_value();
    }).detach();
    std::thread([done] {
        const auto until = std::chrono::steady_clock::now() + kFontsWithin;
        while (!done->load()) {
            if (TerminationSignalNoted())
                EndQuietly();
            if (std::chrono::steady_clock::now() >= until) {
                char says[400];
                const char* file = std::getenv("FONTCONFIG_FILE");
                std::snprintf(says, sizeof says,
                    "die Schriftkonfiguration (fontconfig%s%s) antwortet nicht; ohne Schriften kann das Programm nicht starten.",
                    file ? ", FONTCONFIG_FILE=" : "", file ? file : "");
                EndWithLine(says);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }).detach();
    return fonts;
}

// Qt reads its scale once, as it connects: a scale that is not a number Qt would use is 1.
void TakeOnlyAScaleThatIsANumber()
{
    if (qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR"))
        return;
    bool number = false;
    const double scale = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&number);
    if (!number || !std::isfinite(scale) || scale <= 0)
        qputenv("QT_SCALE_FACTOR", "1");
}

// The screen's size in device pixels. At a scale of thousands the screen's logical size is a
// few pixels, rounded: X11 says the real size.
QSize ScreenPixels(const QScreen& screen)
{
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>(); x11 && x11->connection()) {
        const xcb_setup_t* setup = xcb_get_setup(x11->connection());
        if (setup && xcb_setup_roots_length(setup) > 0) {
            const xcb_screen_t* root = xcb_setup_roots_iterator(setup).data;
            return {root->width_in_pixels, root->height_in_pixels};
        }
    }
    return screen.geometry().size() * screen.devicePixelRatio();
}

// A scale too large for the screen (QT_SCALE_FACTOR, Xft.dpi) would make a window of
// gigabytes, or one larger than the window system takes: the program starts again, once, with
// the scale that fits, before anything of its window is made.
void StartAgainAtAScaleThatFits(char** originalArguments)
{
    const TForm* form = Application->MainForm();
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!form || !screen)
        return;
    const double scale = screen->devicePixelRatio();
    const double fits = ScaleThatFits(QSize(form->ClientWidth(), form->ClientHeight()), scale,
        ScreenPixels(*screen));
    if (fits == scale)
        return;
    char says[200];
    std::snprintf(says, sizeof says, "die Skalierung %g ist zu groß für den Bildschirm.", scale);
    if (fits <= 0 || !qEnvironmentVariableIsEmpty("LETTRINO_SCALE_FITTED"))
        EndWithLine(says);
    bool number = false;
    double asked = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&number);
    if (!number)
        asked = 1;
    qputenv("QT_SCALE_FACTOR", QByteArray::number(asked * fits / scale, 'g', 17));
    qputenv("LETTRINO_SCALE_FITTED", "1");
    ::execv("/proc/self/exe", originalArguments);
    EndWithLine(says);
}

} // namespace

std::string StartupFailureText(const Exception& failure, const std::string& moduleName, const void* address)
{
    const std::string message = failure.Message();
    return Format(msg::StartupFailure, {failure.ClassName(), moduleName, address, message, FullStopFor(message, TFullStop::UnlessPresent)});
}

int RunApplication(int argc, char** argv, const std::function<void()>& buildForms)
{
    // A signal that comes from here on waits for the message loop; before here, it ends the
    // program as it would any other.
    NoteTerminationSignals();
    const std::string program = argc > 0 ? std::string(argv[0]) : "Lettrino";
    SetLastLineName(program.substr(program.find_last_of('/') + 1));
    CheckProcessLimits();
    TakeOnlyAScaleThatIsANumber();
    std::vector<char*> arguments(argv, argv + argc);
    arguments.push_back(nullptr);
    // The forms measure their fonts before they are shown.
    std::future<void> fonts = PrepareFonts();
    const auto qtApplication = ConnectToDisplay(argc, argv, program.substr(program.find_last_of('/') + 1));
    fonts.wait();
    InstallAccessibility(Application->Title());
    EndOnTerminationSignals();
    int exitCode = EXIT_SUCCESS;
    try {
        buildForms();
        StartAgainAtAScaleThatFits(arguments.data());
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
