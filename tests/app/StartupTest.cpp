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

TEST(Startup, AFailureWhileTheWindowIsBuiltShowsAnwendungsfehlerAndEndsWithOne)
{
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    const Outcome run = Start(STARTUP_FAILURE_PROBE, environment);
    EXPECT_EQ(run.status, QProcess::NormalExit);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.contains("reference set while building: yes")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("caption: Anwendungsfehler\n")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("icon: 3\n")) << run.out.toStdString(); // QMessageBox::Critical
    const QRegularExpression text(
        "text: Exception EInvalidGraphic in Modul startup_failure_probe bei [0-9A-F]{16}\\.\n"
        "JPEG-Fehler: kaputtes Bild\\.\n");
    EXPECT_TRUE(text.match(run.out).hasMatch()) << run.out.toStdString();
}

// The window is shown while its pictures decode; one that cannot be decoded still ends start-up.
TEST(Startup, APictureThatCannotBeDecodedShowsAnwendungsfehlerAndEndsWithOne)
{
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    const Outcome run = Start(STARTUP_FAILURE_PROBE, environment, {"--damaged-picture"});
    EXPECT_EQ(run.status, QProcess::NormalExit);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.contains("caption: Anwendungsfehler\n")) << run.out.toStdString();
    const QRegularExpression text("text: Exception EInvalidGraphic in Modul startup_failure_probe bei [0-9A-F]{16}\\.\n"
                                  "JPEG-Fehler: [^\n]+\n");
    EXPECT_TRUE(text.match(run.out).hasMatch()) << run.out.toStdString();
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
