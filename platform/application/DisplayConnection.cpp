#include "platform/application/DisplayConnection.h"

#include "platform/application/Ending.h"
#include "platform/application/LostDisplayWatch.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QString>

#include <cstdio>
#include <vector>

namespace {

constexpr char kNone[] = "keine grafische Anzeige gefunden (DISPLAY oder WAYLAND_DISPLAY fehlt oder ist nicht erreichbar).";

// What Qt says while it connects is held back: if it gives up, only our line is shown; if it
// connects, everything is passed on as it was said.
struct HeldMessage {
    QtMsgType type;
    QByteArray category, file, function;
    int line;
    QString text;
};

QtMessageHandler previousHandler = nullptr;
std::vector<HeldMessage>* heldMessages = nullptr;

void HoldWhileConnecting(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (QtSaysDisplayIsLost(text))
        EndForLostDisplay();
    if (type == QtFatalMsg)
        EndWithLine(kNone);
    heldMessages->push_back({type, context.category, context.file, context.function, context.line, text});
}

void PassOn(const HeldMessage& m)
{
    const QMessageLogContext context(m.file.isNull() ? nullptr : m.file.constData(), m.line,
        m.function.isNull() ? nullptr : m.function.constData(), m.category.isNull() ? nullptr : m.category.constData());
    if (previousHandler)
        previousHandler(m.type, context, m.text);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(m.type, context, m.text)));
}

} // namespace

std::unique_ptr<QApplication> ConnectToDisplay(int& argc, char** argv)
{
    // Unless told, Qt takes the default platform of its build, which may be X11 alone and then
    // find no display; where only a Wayland display is named, take that.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "wayland");

    WatchDisplaysQtMayTake();
    std::vector<HeldMessage> held;
    heldMessages = &held;
    previousHandler = qInstallMessageHandler(HoldWhileConnecting);
    auto application = std::make_unique<QApplication>(argc, argv);
    WatchForLostDisplay(previousHandler);
    heldMessages = nullptr;
    WatchDisplayQtTook();
    if (DisplayConnectionBroken())
        EndForLostDisplay();
    // A platform whose screen could not be had (a framebuffer that is not there, say) goes on
    // without any, and would abort at the first window: no screen is no display.
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        EndWithLine(kNone);
    // Qt draws on X11 screens of 15 bits a pixel and more; on fewer the window stays black and
    // every paint is refused. That is a display the program cannot use, like none at all.
    if (screen->depth() > 0 && screen->depth() < 15) {
        char says[160];
        std::snprintf(says, sizeof says,
            "die grafische Anzeige hat %d Bit Farbtiefe; das Programm braucht mindestens 15 Bit.", screen->depth());
        EndWithLine(says);
    }
    for (const HeldMessage& m : held)
        PassOn(m);
    return application;
}
