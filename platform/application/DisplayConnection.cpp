#include "platform/application/DisplayConnection.h"

#include <QApplication>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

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
const std::string* connectingProgram = nullptr;

void HoldWhileConnecting(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr,
            "%s: keine grafische Anzeige gefunden (DISPLAY oder WAYLAND_DISPLAY fehlt oder ist nicht erreichbar).\n",
            connectingProgram->c_str());
        std::fflush(stderr);
        std::_Exit(EXIT_FAILURE);
    }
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

std::unique_ptr<QApplication> ConnectToDisplay(int& argc, char** argv, const std::string& programName)
{
    // Qt takes X11 unless told otherwise; where only a Wayland display is named, take that.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "wayland");

    std::vector<HeldMessage> held;
    heldMessages = &held;
    connectingProgram = &programName;
    previousHandler = qInstallMessageHandler(HoldWhileConnecting);
    auto application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previousHandler);
    heldMessages = nullptr;
    connectingProgram = nullptr;
    for (const HeldMessage& m : held)
        PassOn(m);
    return application;
}
