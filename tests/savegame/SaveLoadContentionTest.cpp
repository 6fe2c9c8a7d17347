// Two programs contending for "Lettrino.dat". The second program is this test program started
// once more with LETTRINO_SAVE_FILE_PROBE set: before main runs, it opens the file in its
// current directory as one of the commands does, says on stdout how that went, and, when told
// to hold the file, keeps it until its stdin is closed. It never reaches main.

#include "SaveLoadSupport.h"

#include "platform/streams/FileStream.h"

#include <QCoreApplication>
#include <QProcess>

#include <cstdlib>
#include <optional>
#include <unistd.h>

namespace {

using namespace saveload;

[[noreturn]] void RunProbe(const std::string& job)
{
    const bool hold = job.starts_with("hold-");
    const TFileMode mode = job.ends_with("-create") ? TFileMode::fmCreate : TFileMode::fmOpenRead;
    std::optional<TFileStream> file;
    std::string report;
    try {
        file.emplace(kFile, mode);
        if (mode == TFileMode::fmCreate)
            file->WriteBuffer("TPF0", 4); // a save under way
        report = hold ? "held\n" : "opened\n";
    } catch (const std::exception& failure) {
        report = std::string("failed: ") + failure.what() + "\n";
    }
    if (::write(STDOUT_FILENO, report.data(), report.size()) < 0)
        std::_Exit(2);
    for (char c; hold && file && ::read(STDIN_FILENO, &c, 1) > 0;) {
    }
    file.reset(); // without Commit: a save that holds the file and then gives up
    std::_Exit(0);
}

[[maybe_unused]] const bool kProbeRan = [] {
    if (const char* job = std::getenv("LETTRINO_SAVE_FILE_PROBE"))
        RunProbe(job);
    return false;
}();

// The second program, working in the given folder.
class Probe {
public:
    Probe(const std::string& job, const fs::path& folder)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("LETTRINO_SAVE_FILE_PROBE", QString::fromStdString(job));
        process_.setProcessEnvironment(environment);
        process_.setWorkingDirectory(QString::fromStdString(folder.string()));
        process_.start(QCoreApplication::applicationFilePath(), {});
    }
    ~Probe()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

    // What the probe says about opening the file.
    std::string Report()
    {
        while (!process_.canReadLine() && process_.waitForReadyRead(10'000)) {
        }
        return process_.readLine().trimmed().toStdString();
    }
    // Lets go of the file; the probe's exit code.
    int Finish()
    {
        process_.closeWriteChannel();
        process_.waitForFinished(10'000);
        return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
    }

private:
    QProcess process_;
};

class HeldByAnotherProgram : public SaveLoadTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(HeldByAnotherProgram, NeitherCommandOpensTheFileUntilItLetsGo)
{
    Deal();
    Save();
    const Bytes earlier = ReadFile(kFile);
    DealMore();
    const auto state = State();

    Probe other(GetParam(), folder_);
    ASSERT_EQ(other.Report(), "held");
    Save();
    Load();
    EXPECT_EQ(failures.messages, (std::vector<std::string>{kCreateFailure, kOpenFailure}));
    EXPECT_EQ(State(), state);
    EXPECT_EQ(ReadFile(kFile), earlier);
    EXPECT_EQ(other.Finish(), 0);

    failures.messages.clear();
    Save();
    Load();
    EXPECT_TRUE(failures.messages.empty());
    EXPECT_EQ(State(), state);
    EXPECT_EQ(Entries(folder_), std::vector<std::string>{kFile});
}

INSTANTIATE_TEST_SUITE_P(SaveLoad, HeldByAnotherProgram, ::testing::Values("hold-read", "hold-create"),
    [](const auto& info) { return std::string(info.param) == "hold-read" ? "ByALoad" : "ByASave"; });

// The other way round: while this program's file stream, the one the commands use, holds the
// file, another program's save and load both fail with the commands' texts.
TEST_F(SaveLoadTest, WhileThisProgramHoldsTheFileAnotherProgramCannotOpenIt)
{
    Deal();
    Save();
    for (const TFileMode mode : {TFileMode::fmOpenRead, TFileMode::fmCreate}) {
        SCOPED_TRACE(mode == TFileMode::fmOpenRead ? "held by a load" : "held by a save");
        auto held = std::make_optional<TFileStream>(kFile, mode);
        EXPECT_EQ(Probe("try-create", folder_).Report(), std::string("failed: ") + kCreateFailure);
        EXPECT_EQ(Probe("try-read", folder_).Report(), std::string("failed: ") + kOpenFailure);
        held.reset();
        EXPECT_EQ(Probe("try-read", folder_).Report(), "opened");
    }
}

} // namespace
