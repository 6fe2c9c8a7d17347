#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

struct Outcome {
    int exitCode;
    QProcess::ExitStatus status;
    QString out;
    QString err;
};

Outcome Start(const char* program, const QProcessEnvironment& environment, const QStringList& arguments = {})
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QString::fromUtf8(program), arguments);
    EXPECT_TRUE(process.waitForFinished(30000));
    return {process.exitCode(), process.exitStatus(), QString::fromUtf8(process.readAllStandardOutput()),
        QString::fromUtf8(process.readAllStandardError())};
}

// A failure while start-up builds the window, and a picture that cannot be decoded once it is
// built (the window is shown while its pictures decode): both end start-up with the same box.
TEST(Startup, AFailureDuringStartUpShowsAnwendungsfehlerAndEndsWithOne)
{
    struct Case {
        const char* how;
        QStringList arguments;
        const char* jpegFailure; // a pattern
        QStringList alsoSaid;
    };
    const Case cases[] = {
        {"the window fails to build", {}, "kaputtes Bild\\.",
            {"reference set while building: yes"}},
        {"a picture cannot be decoded", {"--damaged-picture"}, "[^\n]+", {}},
    };
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        const Outcome run = Start(STARTUP_FAILURE_PROBE, environment, c.arguments);
        EXPECT_EQ(run.status, QProcess::NormalExit);
        EXPECT_EQ(run.exitCode, 1);
        // Icon 3 is QMessageBox::Critical.
        for (const QString& said : c.alsoSaid + QStringList{"caption: Anwendungsfehler\n", "icon: 3\n"})
            EXPECT_TRUE(run.out.contains(said)) << run.out.toStdString();
        const QRegularExpression text(
            QStringLiteral("text: Exception EInvalidGraphic in Modul startup_failure_probe bei [0-9A-F]{16}\\.\n"
                           "JPEG-Fehler: %1\n").arg(QLatin1String(c.jpegFailure)));
        EXPECT_TRUE(text.match(run.out).hasMatch()) << run.out.toStdString();
    }
}

// Qt ends the program through exit() when the display goes away, with the window still there;
// the sanitizer build tells whether the window is destroyed against a half-destroyed application.
TEST(Startup, EndingThroughExitWhileTheWindowStandsEndsCleanly)
{
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    const Outcome run = Start(STARTUP_FAILURE_PROBE, environment, {"--exit-while-running"});
    EXPECT_EQ(run.status, QProcess::NormalExit);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains("runtime error")) << run.err.toStdString();
}

TEST(Startup, WithoutADisplayTheProgramSaysSoInOneLineAndEndsWithOne)
{
    auto environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(name);
    const Outcome run = Start(LETTRINO_PROGRAM, environment);
    EXPECT_EQ(run.status, QProcess::NormalExit);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("Anzeige")) << run.err.toStdString();
}

} // namespace
