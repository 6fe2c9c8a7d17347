#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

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

// The design's font names are bound however Qt came to its platform, also when it gave up one
// first (a Wayland compositor or an X server that is not there) and took the next in its list.
TEST(Startup, TheDesignsFontsAreBoundAlsoAfterQtGaveUpAPlatform)
{
    QTemporaryDir runtime;
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", runtime.path());
    environment.insert("WAYLAND_DISPLAY", "lettrino-none");
    environment.insert("DISPLAY", ":65000");
    for (const char* platforms : {"offscreen", "wayland;offscreen", "xcb;offscreen", "wayland;xcb;offscreen"}) {
        SCOPED_TRACE(platforms);
        environment.insert("QT_QPA_PLATFORM", platforms);
        const Outcome run = Start(STARTUP_FAILURE_PROBE, environment, {"--design-fonts"});
        EXPECT_EQ(run.status, QProcess::NormalExit);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.out.toStdString(), "MS Sans Serif: DejaVu Sans\nVerdana: DejaVu Sans\n");
    }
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

// A screen too small for the window even at scale 1 (half its size, where a window of up to
// twice the screen is still placed): one line that says so, with the screen's size and the size
// needed. Qt's minimal platform has such a screen; the offscreen one is given one of 320 x 240,
// on which the designed window of 658 x 394 needs 329 x 197.
TEST(Startup, OnAScreenTooSmallTheProgramSaysSoWithBothSizesAndEndsWithOne)
{
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile small(folder.filePath("small.json"));
    ASSERT_TRUE(small.open(QIODevice::WriteOnly));
    small.write(R"({"screens": [{"name": "Small", "x": 0, "y": 0, "width": 320, "height": 240,)"
                R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    small.close();
    const QString offscreen = "offscreen:configfile=" + small.fileName();
    const struct {
        QString platform;
        const char* says; // a pattern
    } cases[] = {
        {offscreen, "der Bildschirm ist zu klein \\(320 × 240 Pixel\\); das Programm braucht mindestens 329 × 197 Pixel\\."},
        {"minimal", "der Bildschirm ist zu klein \\(\\d+ × \\d+ Pixel\\); das Programm braucht mindestens \\d+ × \\d+ Pixel\\."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.platform.toStdString());
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", c.platform);
        environment.insert("XDG_RUNTIME_DIR", folder.path()); // else Qt warns of its absence
        environment.remove("QT_SCALE_FACTOR");
        const Outcome run = Start(LETTRINO_PROGRAM, environment);
        EXPECT_EQ(run.status, QProcess::NormalExit);
        EXPECT_EQ(run.exitCode, 1);
        const QRegularExpression line(QStringLiteral("^Lettrino: %1\n$").arg(QString::fromUtf8(c.says)));
        EXPECT_TRUE(line.match(run.err).hasMatch()) << run.err.toStdString();
    }
}

} // namespace
