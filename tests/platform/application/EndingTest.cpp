// The endings, each in a process of its own (the probe): its exit code or signal, the one line
// on stderr or none, and the handlers installed once.

#include "support/ScratchFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct Outcome {
    QProcess::ExitStatus status;
    int code; // the exit code, or the signal of a crash
    QString out;
    QString err;
};

QProcessEnvironment ProbeEnvironment()
{
    auto environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(name);
    // libfaketime comes before the sanitizers' runtime, which then need not come first.
    environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS") + ":verify_asan_link_order=0");
    return environment;
}

// Runs the probe's case in the folder given, with what it says on stdout and stderr;
// whenSaving, when given, runs once the probe has said "saving".
Outcome RunProbe(const QString& how, const QProcessEnvironment& environment = ProbeEnvironment(),
    const QString& folder = QDir::currentPath(), const std::function<void()>& whenSaving = {})
{
    QProcess probe;
    probe.setProcessEnvironment(environment);
    probe.setWorkingDirectory(folder);
    probe.start(QStringLiteral(ENDING_PROBE), {how});
    QByteArray out;
    if (whenSaving) {
        while (!out.contains("saving") && probe.waitForReadyRead(30000))
            out += probe.readAllStandardOutput();
        whenSaving();
    }
    EXPECT_TRUE(probe.waitForFinished(60000)) << how.toStdString() << " did not end";
    out += probe.readAllStandardOutput();
    return {probe.exitStatus(), probe.exitCode(), QString::fromUtf8(out), QString::fromUtf8(probe.readAllStandardError())};
}

// The program's own ends: exit code 1 with one line, or 0 with nothing said; a signal to end
// before the message loop runs ends it once the loop does, as a close.
TEST(Ending, EachEndGivesItsExitCodeAndAtMostOneLine)
{
    const QString lost = QStringLiteral("ending_probe: die Verbindung zur grafischen Anzeige ist abgebrochen.\n");
    struct Case {
        const char* how;
        int code;
        QString err;
        QStringList out;
    };
    const Case cases[] = {
        {"line", 1, QStringLiteral("ending_probe: eine Zeile.\n"), {}},
        {"lines-racing", 1, QStringLiteral("ending_probe: eine von acht Zeilen.\n"), {}},
        {"quietly", 0, {}, {}},
        {"TERM", 0, {}, {"raised", "loop ended"}},
        {"INT", 0, {}, {"raised", "loop ended"}},
        {"HUP", 0, {}, {"raised", "loop ended"}},
        {"TERM-no-descriptors", 0, {}, {"raised", "loop ended"}},
        {"uncaught-memory", 1, QStringLiteral("ending_probe: zu wenig Arbeitsspeicher, das Programm kann nicht weiterlaufen.\n"), {}},
        {"crash-display", 1, lost, {}},
        {"lost-display-main", 1, lost, {}},
        // From another thread the main thread ends it, once its work is done.
        {"lost-display-thread", 1, lost, {"work done"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        auto environment = ProbeEnvironment();
        if (std::string(c.how) == "crash-display") {
            // A server that is not there, and the only display Qt may take.
            environment.insert("DISPLAY", ":7913");
            environment.insert("QT_QPA_PLATFORM", "xcb");
        }
        const Outcome run = RunProbe(QString::fromLatin1(c.how), environment);
        EXPECT_EQ(run.status, QProcess::NormalExit);
        EXPECT_EQ(run.code, c.code);
        EXPECT_EQ(run.err.toStdString(), c.err.toStdString());
        EXPECT_EQ(run.out.split('\n', Qt::SkipEmptyParts).join(' ').toStdString(), c.out.join(' ').toStdString());
    }
}

// Every handler is installed at once, and a second installation leaves them as the first made
// them: a crash then goes on to the handler before ours, as it would have, and does not go
// round in ours.
TEST(Ending, HandlersAreInstalledOnceAndACrashGoesOnAsItWould)
{
    const Outcome installed = RunProbe(QStringLiteral("installed"));
    EXPECT_EQ(installed.code, 0);
    EXPECT_EQ(installed.out.toStdString(), "TERM handled\nINT handled\nHUP handled\nPIPE ignored\nXFSZ ignored\n"
                                           "SEGV handled\nBUS handled\n");
    const Outcome crash = RunProbe(QStringLiteral("crash-twice"));
    EXPECT_FALSE(crash.err.contains("abgebrochen")) << crash.err.toStdString();
    if (crash.err.contains("AddressSanitizer"))
        EXPECT_TRUE(crash.err.contains("SEGV")) << crash.err.toStdString();
    else
        EXPECT_EQ(crash.status, QProcess::CrashExit) << crash.err.toStdString();
    const Outcome abort = RunProbe(QStringLiteral("uncaught-other"));
    EXPECT_EQ(abort.status, QProcess::CrashExit) << abort.err.toStdString();
    EXPECT_FALSE(abort.err.contains("ending_probe:")) << abort.err.toStdString();
}

// A hangup that whoever started the program ignored (nohup) stays ignored.
TEST(Ending, AnIgnoredHangupStaysIgnored)
{
    const Outcome run = RunProbe(QStringLiteral("HUP-ignored"));
    EXPECT_EQ(run.status, QProcess::NormalExit);
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out.toStdString(), "raised\n");
}

// The display lost on another thread while the main thread saves: the save is finished, then
// the program ends with the line. The wall clock stepped by an hour meanwhile (NTP after a
// resume; libfaketime here, the monotonic clock left alone as NTP leaves it) must not cut the
// save short and leave its files beside it.
TEST(Ending, AWallClockSteppedDuringASaveOnALostDisplayDoesNotCutTheSaveShort)
{
    const QString faketime = QStringLiteral(LIBFAKETIME);
    for (const bool stepped : {false, true}) {
        SCOPED_TRACE(stepped ? "stepped" : "steady");
        if (stepped && !QFile::exists(faketime))
            GTEST_SKIP() << "libfaketime is not installed";
        ScratchFolder scratch("ending");
        const QString folder = QString::fromStdString(scratch.Path().string());
        const QString game = folder + QStringLiteral("/game");
        QDir().mkpath(game);
        QFile earlier(game + QStringLiteral("/Lettrino.dat"));
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
        earlier.close();
        const QString clock = folder + QStringLiteral("/clock");
        QFile clockFile(clock);
        ASSERT_TRUE(clockFile.open(QIODevice::WriteOnly));
        clockFile.write("+0\n");
        clockFile.close();
        auto environment = ProbeEnvironment();
        if (stepped) {
            environment.insert("LD_PRELOAD", faketime);
            environment.insert("FAKETIME_TIMESTAMP_FILE", clock);
            environment.insert("FAKETIME_NO_CACHE", "1");
            environment.insert("FAKETIME_DONT_FAKE_MONOTONIC", "1");
        }
        const Outcome run = RunProbe(QStringLiteral("save-lost-display"), environment, game, [&] {
            QFile step(clock);
            ASSERT_TRUE(step.open(QIODevice::WriteOnly | QIODevice::Truncate));
            step.write("+1h\n");
            step.close();
            QFile go(game + QStringLiteral("/weiter"));
            ASSERT_TRUE(go.open(QIODevice::WriteOnly));
        });
        EXPECT_EQ(run.status, QProcess::NormalExit);
        EXPECT_EQ(run.code, 1);
        EXPECT_EQ(run.err.toStdString(), "ending_probe: die Verbindung zur grafischen Anzeige ist abgebrochen.\n");
        EXPECT_EQ(run.out.toStdString(), "saving\nsaved\nwork done\n");
        EXPECT_EQ(QDir(game).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).join(' ').toStdString(),
            "Lettrino.dat") << "nothing beside the save";
        QFile saved(game + QStringLiteral("/Lettrino.dat"));
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        EXPECT_EQ(saved.size(), 100'000);
    }
}

} // namespace
