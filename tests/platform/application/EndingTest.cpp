// The endings, each in a process of its own (the probe): its exit code or signal, the one line
// on stderr or none, and the handlers installed once.

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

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
    return environment;
}

// Runs the probe's case, with what it says on stdout and stderr.
Outcome RunProbe(const QString& how, const QProcessEnvironment& environment = ProbeEnvironment())
{
    QProcess probe;
    probe.setProcessEnvironment(environment);
    probe.start(QStringLiteral(ENDING_PROBE), {how});
    EXPECT_TRUE(probe.waitForFinished(60000)) << how.toStdString() << " did not end";
    return {probe.exitStatus(), probe.exitCode(), QString::fromUtf8(probe.readAllStandardOutput()),
        QString::fromUtf8(probe.readAllStandardError())};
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
        {"uncaught-memory", 1, QStringLiteral("ending_probe: zu wenig Arbeitsspeicher, das Programm kann nicht weiterlaufen.\n"), {}},
        {"crash-display", 1, lost, {}},
        {"lost-display-main", 1, lost, {}},
        // From another thread the main thread ends it, once its work is done.
        {"lost-display-thread", 1, lost, {"work done"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        auto environment = ProbeEnvironment();
        if (std::string(c.how) == "crash-display")
            environment.insert("DISPLAY", ":7913"); // a server that is not there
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

} // namespace
