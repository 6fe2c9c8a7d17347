// The atomic replace: a save's bytes go into a new file beside the earlier one and take its
// place in one step at Commit, with its permissions and owner; a save that fails or dies leaves
// the earlier file, and what a dead one left is cleared by the next.

#include "platform/streams/AtomicReplace.h"
#include "platform/streams/FileStream.h"
#include "support/Bytes.h"
#include "support/ChildProcess.h"
#include "support/Failure.h"
#include "support/FileStreams.h"
#include "support/ScratchFolderTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

using AtomicReplaceTest = ScratchFolderTest;

TEST_F(AtomicReplaceTest, AStreamDestroyedWithoutCommitLeavesTheFolderAsItWas)
{
    for (const bool earlierFile : {true, false}) {
        SCOPED_TRACE(earlierFile ? "with an earlier file" : "without one");
        const RemovedAtEnd removed({kSaveName});
        if (earlierFile)
            WriteFile(kSaveName, Pattern(5000, 4));
        const auto before = Entries();
        {
            TFileStream out(kSaveName, TFileMode::fmCreate);
            const Bytes bytes = Pattern(100'000, 5);
            out.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
        }
        EXPECT_EQ(Entries(), before);
        if (earlierFile) {
            EXPECT_EQ(ReadFile(kSaveName), Pattern(5000, 4));
        }
    }
}

TEST_F(AtomicReplaceTest, TheNewFileKeepsTheEarlierFilesPermissionsAndOwner)
{
    WriteFile(kSaveName, Pattern(10));
    fs::permissions(kSaveName, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(kSaveName, 4321, 4322), 0);
    }
    struct stat before {};
    ASSERT_EQ(::stat(kSaveName, &before), 0);
    {
        TFileStream out(kSaveName, TFileMode::fmCreate);
        out.WriteBuffer("x", 1);
        out.Commit();
    }
    struct stat after {};
    ASSERT_EQ(::stat(kSaveName, &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino) << "a new file took the old one's place";
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);

    // A file that was not there before gets what the process's umask leaves of rw-rw-rw-.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    {
        TFileStream out("Neu.dat", TFileMode::fmCreate);
        out.Commit();
    }
    ASSERT_EQ(::stat("Neu.dat", &after), 0);
    EXPECT_EQ(after.st_mode & 07777, 0666u & ~mask);
}

TEST_F(AtomicReplaceTest, AfterCommitTheNewFileIsHeldUntilTheStreamGoes)
{
    for (const bool earlierFile : {true, false}) {
        SCOPED_TRACE(earlierFile ? "with an earlier file" : "without one");
        const RemovedAtEnd removed({kSaveName});
        if (earlierFile)
            WriteFile(kSaveName, Pattern(100));
        {
            TFileStream out(kSaveName, TFileMode::fmCreate);
            out.WriteBuffer("neu", 3);
            EXPECT_EQ(OpenFailure(kSaveName, TFileMode::fmOpenRead), kOpenFailure);
            EXPECT_EQ(OpenFailure(kSaveName, TFileMode::fmCreate), kCreateFailure)
                << "two saves exclude each other, also when there was no file to lock";
            out.Commit();
            EXPECT_EQ(OpenFailure(kSaveName, TFileMode::fmOpenRead), kOpenFailure);
        }
        TFileStream in(kSaveName, TFileMode::fmOpenRead);
        EXPECT_EQ(in.Size(), 3);
    }
}

// Only a rename that fails is left between a complete new file and the earlier one: here a
// folder with something in it has taken the name while the save was being written.
TEST_F(AtomicReplaceTest, ARenameThatFailsAtCommitIsAWriteFailureAndLeavesNoNewFile)
{
    WriteFile(kSaveName, Pattern(30, 8));
    const std::optional<Failure> failure = FailureOf([&] {
        TFileStream out(kSaveName, TFileMode::fmCreate);
        out.WriteBuffer("neu", 3);
        fs::remove(kSaveName);
        fs::create_directories(fs::path(kSaveName) / "drin");
        out.Commit();
    });
    EXPECT_EQ(failure, Failure("EWriteError", "Stream-Write-Fehler"));
    EXPECT_TRUE(fs::is_directory(fs::path(kSaveName) / "drin"));
    EXPECT_EQ(Entries(), std::vector<std::string>{kSaveName});
}

// A save that dies half-way leaves nothing that reads as a game, and what it left is cleared
// by the next save; nothing else is touched.
TEST_F(AtomicReplaceTest, ASaveThatDiesLeavesNoGameAndTheNextSaveClearsWhatItLeft)
{
    for (const bool earlierFile : {false, true}) {
        SCOPED_TRACE(earlierFile ? "with an earlier file" : "the first save here");
        const RemovedAtEnd removed({kSaveName});
        if (earlierFile)
            WriteFile(kSaveName, Pattern(60, 2));
        const auto died = InChild([] {
            TFileStream out(kSaveName, TFileMode::fmCreate);
            out.WriteBuffer("halb", 4);
            ::kill(::getpid(), SIGKILL);
            return std::string("lived");
        });
        EXPECT_EQ(died.value_or("?").substr(0, 10), "child died");
        EXPECT_GT(Entries().size(), earlierFile ? 1u : 0u) << "the dead save left its new file";
        if (earlierFile) {
            EXPECT_EQ(ReadFile(kSaveName), Pattern(60, 2));
        } else {
            EXPECT_FALSE(fs::exists(kSaveName)) << "no empty game where there was none";
            EXPECT_EQ(OpenFailure(kSaveName, TFileMode::fmOpenRead), kOpenFailure);
        }
        {
            TFileStream out(kSaveName, TFileMode::fmCreate);
            out.WriteBuffer("ganz", 4);
            out.Commit();
        }
        EXPECT_EQ(Entries(), std::vector<std::string>{kSaveName});
        EXPECT_EQ(ReadFile(kSaveName), Bytes({'g', 'a', 'n', 'z'}));
    }
}

TEST_F(AtomicReplaceTest, OnlyNewFilesOfProcessesThatNoLongerRunAreRemoved)
{
    const std::string dead = std::to_string(DeadProcessId());
    const std::string live = std::to_string(::getpid());
    const std::vector<std::string> removed = {
        ".Lettrino.dat." + dead + ".1",
        ".Lettrino.dat." + dead + ".4294967295",
        ".Lettrino.dat.lock", // a dead writer's lock file, held by no one
    };
    const std::vector<std::string> kept = {
        ".Lettrino.dat." + live + ".1",     // a save under way in a process that runs
        ".Lettrino.dat." + dead + ".2",     // held by someone, whatever its name says
        ".Lettrino.dat.1.1",                // process 1 runs
        ".Lettrino.dat." + dead + ".1.alt", // not a name a save makes
        ".Lettrino.dat.0" + dead + ".1",
        ".Lettrino.dat." + dead + ".",
        ".Lettrino.dat.-" + dead + ".1",
        ".Lettrino.dat.99999999999999999999.1",
        ".Andere.dat." + dead + ".1",       // another file's
        "Lettrino.dat." + dead + ".1",
    };
    for (const auto& name : removed)
        WriteFile(name, Pattern(10));
    for (const auto& name : kept)
        WriteFile(name, Pattern(10));
    fs::create_directory(".Lettrino.dat." + dead + ".3"); // a folder is no leftover
    {
        const OpenedFile held(".Lettrino.dat." + dead + ".2");
        ASSERT_EQ(::flock(held.Fd(), LOCK_EX), 0);
        TFileStream out(kSaveName, TFileMode::fmCreate);
        out.Commit();
    }
    std::vector<std::string> expected = kept;
    expected.push_back(".Lettrino.dat." + dead + ".3");
    expected.push_back(kSaveName);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Entries(), expected);
}

// Before Commit the new bytes are only in the hidden new file; after it, under the name, and the
// new file's name is gone.
TEST_F(AtomicReplaceTest, TheNewFileTakesTheNamesPlaceAtCommitAndNotBefore)
{
    WriteFile(kSaveName, Pattern(20, 1));
    {
        TAtomicReplace replace;
        ASSERT_TRUE(replace.Begin(kSaveName));
        const Bytes bytes = Pattern(50, 2);
        ASSERT_EQ(::write(replace.Fd(), bytes.data(), bytes.size()), 50);
        EXPECT_EQ(ReadFile(kSaveName), Pattern(20, 1));
        const auto before = Entries();
        EXPECT_EQ(before.size(), 3u) << "the lock file and the new file beside the earlier one";
        EXPECT_FALSE(replace.Committed());
        EXPECT_TRUE(replace.Commit());
        EXPECT_TRUE(replace.Committed());
        EXPECT_EQ(ReadFile(kSaveName), bytes);
    }
    EXPECT_EQ(Entries(), std::vector<std::string>{kSaveName});
}

TEST_F(AtomicReplaceTest, ABeginThatFailsLeavesTheFolderAsItWas)
{
    struct Case {
        const char* what;
        const char* name;
    };
    fs::create_directory("Ordner.dat");
    const Case cases[] = {{"a folder under the name", "Ordner.dat"}, {"a missing folder", "nirgends/Spiel.dat"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto before = Entries();
        TAtomicReplace replace;
        EXPECT_FALSE(replace.Begin(c.name));
        EXPECT_EQ(Entries(), before);
    }
}

} // namespace
