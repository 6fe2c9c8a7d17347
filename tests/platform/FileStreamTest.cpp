#include "platform/core/Exceptions.h"
#include "platform/streams/FileStream.h"
#include "support/Bytes.h"
#include "support/Failure.h"
#include "support/FileSizeLimit.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

Bytes Pattern(std::size_t count, unsigned seed = 1)
{
    Bytes bytes(count);
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<std::uint8_t>((i * 131 + seed * 17 + (i >> 8)) & 0xFF);
    return bytes;
}

// The failure that opening the file in the mode ends in, checked to be the mode's class; ""
// when the file opens.
std::string OpenFailure(const std::string& name, TFileMode mode)
{
    const std::string expected = mode == TFileMode::fmOpenRead ? "EFOpenError" : "EFCreateError";
    const std::optional<Failure> failure = FailureOf([&] { TFileStream stream(name, mode); });
    if (!failure)
        return "";
    return failure->className == expected ? failure->text : "wrong class: " + failure->className + ": " + failure->text;
}

// Every test runs in a fresh directory of its own, made the current directory, so that the
// relative names resolve there.
class FileStreamTest : public ::testing::Test {
protected:
    std::vector<std::string> Entries() const { return ::Entries(folder_); }

    ScratchFolder scratch_{"lettrino-stream"};
    const fs::path folder_ = scratch_.Path();
};

const char* const kName = "Lettrino.dat";

TEST_F(FileStreamTest, WhatIsWrittenReplacesTheFileAtCommitAndReadsBackInAnyPieces)
{
    WriteFile(kName, Pattern(300, 9));
    // Small pieces, one piece larger than any buffer, then small ones again.
    const Bytes small = Pattern(70'000, 2);
    const Bytes large = Pattern(200'000, 3);
    Bytes all;
    {
        TFileStream out(kName, TFileMode::fmCreate);
        EXPECT_EQ(out.Size(), 0) << "a new file starts empty, whatever was there";
        for (std::size_t at = 0; at < small.size(); at += 7) {
            const std::size_t n = std::min<std::size_t>(7, small.size() - at);
            out.WriteBuffer(small.data() + at, static_cast<std::int64_t>(n));
        }
        out.WriteBuffer(large.data(), static_cast<std::int64_t>(large.size()));
        out.WriteBuffer(small.data(), 1000);
        all = small;
        all.insert(all.end(), large.begin(), large.end());
        all.insert(all.end(), small.begin(), small.begin() + 1000);
        EXPECT_EQ(out.Position(), static_cast<std::int64_t>(all.size()));
        EXPECT_EQ(out.Size(), static_cast<std::int64_t>(all.size()));
        EXPECT_EQ(ReadFile(kName), Pattern(300, 9)) << "the earlier file stays until Commit";
        out.Commit();
        EXPECT_EQ(ReadFile(kName), all);
    }
    EXPECT_EQ(Entries(), std::vector<std::string>{kName});

    for (const std::int64_t piece : {1, 7, 4096, 65'536, 100'000}) {
        SCOPED_TRACE(piece);
        TFileStream in(kName, TFileMode::fmOpenRead);
        EXPECT_EQ(in.Size(), static_cast<std::int64_t>(all.size()));
        Bytes back;
        Bytes chunk(static_cast<std::size_t>(piece));
        while (in.Position() < in.Size()) {
            const std::int64_t got = in.Read(chunk.data(), piece);
            ASSERT_GT(got, 0);
            back.insert(back.end(), chunk.begin(), chunk.begin() + got);
        }
        EXPECT_EQ(back, all);
        EXPECT_EQ(in.Read(chunk.data(), piece), 0) << "nothing comes at the end";
        // Back into what was read ahead, and on past the end.
        in.SetPosition(69'990);
        std::uint8_t twenty[20];
        in.ReadBuffer(twenty, 20);
        EXPECT_TRUE(std::equal(twenty, twenty + 20, all.begin() + 69'990));
        in.SetPosition(in.Size() + 5);
        EXPECT_EQ(in.Read(twenty, 20), 0);
        EXPECT_EQ(in.Write(twenty, 20), 0) << "a stream for reading takes no bytes";
    }
}

TEST_F(FileStreamTest, AStreamForWritingReadsBackWhatItHoldsSoFar)
{
    TFileStream out(kName, TFileMode::fmCreate);
    out.WriteBuffer("abcdef", 6);
    out.SetPosition(2);
    char two[2];
    out.ReadBuffer(two, 2);
    EXPECT_EQ(std::string(two, 2), "cd");
    out.WriteBuffer("XY", 2); // over "ef", after a read that fetched them ahead
    out.SetPosition(8);
    out.WriteBuffer("!", 1); // beyond the end: the gap fills with zeros
    out.SetPosition(0);
    char nine[9];
    out.ReadBuffer(nine, 9);
    EXPECT_EQ(std::string(nine, 9), std::string("abcdXY\0\0!", 9));
    out.Commit();
    EXPECT_EQ(ReadFile(kName), Bytes(nine, nine + 9));
}

TEST_F(FileStreamTest, AStreamDestroyedWithoutCommitLeavesTheFolderAsItWas)
{
    for (const bool earlierFile : {true, false}) {
        SCOPED_TRACE(earlierFile ? "with an earlier file" : "without one");
        if (earlierFile)
            WriteFile(kName, Pattern(5000, 4));
        const auto before = Entries();
        {
            TFileStream out(kName, TFileMode::fmCreate);
            const Bytes bytes = Pattern(100'000, 5);
            out.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
        }
        EXPECT_EQ(Entries(), before);
        if (earlierFile) {
            EXPECT_EQ(ReadFile(kName), Pattern(5000, 4));
        }
        fs::remove(kName);
    }
}

TEST_F(FileStreamTest, TheNewFileKeepsTheEarlierFilesPermissionsAndOwner)
{
    WriteFile(kName, Pattern(10));
    fs::permissions(kName, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(kName, 4321, 4322), 0);
    }
    struct stat before {};
    ASSERT_EQ(::stat(kName, &before), 0);
    {
        TFileStream out(kName, TFileMode::fmCreate);
        out.WriteBuffer("x", 1);
        out.Commit();
    }
    struct stat after {};
    ASSERT_EQ(::stat(kName, &after), 0);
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

TEST_F(FileStreamTest, OpeningFailsWithTheTextThatNamesTheFileAsGiven)
{
    struct Case {
        const char* what;
        std::function<void()> prepare;
        const char* name;
        TFileMode mode;
        bool kept; // the earlier Lettrino.dat is still there, byte for byte
    };
    const Case cases[] = {
        {"missing file", [] {}, kName, TFileMode::fmOpenRead, false},
        {"a folder under the name, read", [] { fs::create_directory(kName); }, kName, TFileMode::fmOpenRead, false},
        {"a folder under the name, written", [] { fs::create_directory(kName); }, kName, TFileMode::fmCreate, false},
        // Root may write any file; the missing write bit still refuses it.
        {"write-protected file",
            [] {
                WriteFile(kName, Pattern(40));
                fs::permissions(kName, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
            },
            kName, TFileMode::fmCreate, true},
        {"missing folder, read", [] {}, "nirgends/Spiel.dat", TFileMode::fmOpenRead, false},
        {"missing folder, written", [] {}, "nirgends/Spiel.dat", TFileMode::fmCreate, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.prepare();
        const auto before = Entries();
        const std::string expected = std::string("Datei ") + c.name
            + (c.mode == TFileMode::fmOpenRead ? " kann nicht geöffnet werden" : " kann nicht erstellt werden");
        EXPECT_EQ(OpenFailure(c.name, c.mode), expected);
        EXPECT_EQ(Entries(), before);
        if (c.kept) {
            EXPECT_EQ(ReadFile(kName), Pattern(40));
            EXPECT_EQ(OpenFailure(kName, TFileMode::fmOpenRead), "") << "a write-protected file still reads";
        }
        std::error_code ignored;
        fs::permissions(kName, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(kName);
    }
}

// A current directory that was removed takes no new file, for root too.
TEST_F(FileStreamTest, ARemovedCurrentDirectoryTakesNoFile)
{
    fs::create_directory("weg");
    fs::current_path("weg");
    fs::remove(folder_ / "weg");
    EXPECT_EQ(OpenFailure(kName, TFileMode::fmCreate), kCreateFailure);
    EXPECT_EQ(OpenFailure(kName, TFileMode::fmOpenRead), kOpenFailure);
    fs::current_path(folder_);
}

TEST_F(FileStreamTest, WhileOneStreamHoldsTheFileNoOtherOpensIt)
{
    WriteFile(kName, Pattern(100));
    const TFileMode modes[] = {TFileMode::fmOpenRead, TFileMode::fmCreate};
    for (const TFileMode first : modes) {
        for (const TFileMode second : modes) {
            SCOPED_TRACE(testing::Message() << "held " << int(first) << ", then " << int(second));
            auto holder = std::make_optional<TFileStream>(kName, first);
            EXPECT_EQ(OpenFailure(kName, second), second == TFileMode::fmOpenRead ? kOpenFailure : kCreateFailure);
            holder.reset();
            EXPECT_EQ(OpenFailure(kName, second), "") << "free again";
            EXPECT_EQ(ReadFile(kName), Pattern(100));
        }
    }
}

TEST_F(FileStreamTest, AfterCommitTheNewFileIsHeldUntilTheStreamGoes)
{
    for (const bool earlierFile : {true, false}) {
        SCOPED_TRACE(earlierFile ? "with an earlier file" : "without one");
        if (earlierFile)
            WriteFile(kName, Pattern(100));
        {
            TFileStream out(kName, TFileMode::fmCreate);
            out.WriteBuffer("neu", 3);
            EXPECT_EQ(OpenFailure(kName, TFileMode::fmOpenRead), kOpenFailure);
            EXPECT_EQ(OpenFailure(kName, TFileMode::fmCreate), kCreateFailure)
                << "two saves exclude each other, also when there was no file to lock";
            out.Commit();
            EXPECT_EQ(OpenFailure(kName, TFileMode::fmOpenRead), kOpenFailure);
        }
        TFileStream in(kName, TFileMode::fmOpenRead);
        EXPECT_EQ(in.Size(), 3);
        fs::remove(kName);
    }
}

// A write error that the buffer hides must still come out, at Commit at the latest, and must
// leave the earlier file in place.
TEST_F(FileStreamTest, AWriteThatFailsPartWayFailsTheStreamAndKeepsTheEarlierFile)
{
    const Bytes earlier = Pattern(30, 6);
    for (const std::size_t count : {100u, 300'000u}) {
        SCOPED_TRACE(count);
        WriteFile(kName, earlier);
        std::optional<Failure> failure;
        {
            FileSizeLimit limit(50);
            if (!limit.Active())
                GTEST_SKIP() << "the file-size limit cannot be lowered here";
            failure = FailureOf([&] {
                TFileStream out(kName, TFileMode::fmCreate);
                const Bytes bytes = Pattern(count, 7);
                out.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
                out.Commit();
            });
        }
        EXPECT_EQ(failure, Failure("EWriteError", "Stream-Write-Fehler"));
        EXPECT_EQ(ReadFile(kName), earlier);
        EXPECT_EQ(Entries(), std::vector<std::string>{kName});
    }
}


// Only a rename that fails is left between a complete new file and the earlier one: here a
// folder with something in it has taken the name while the save was being written.
TEST_F(FileStreamTest, ARenameThatFailsAtCommitIsAWriteFailureAndLeavesNoNewFile)
{
    WriteFile(kName, Pattern(30, 8));
    const std::optional<Failure> failure = FailureOf([&] {
        TFileStream out(kName, TFileMode::fmCreate);
        out.WriteBuffer("neu", 3);
        fs::remove(kName);
        fs::create_directories(fs::path(kName) / "drin");
        out.Commit();
    });
    EXPECT_EQ(failure, Failure("EWriteError", "Stream-Write-Fehler"));
    EXPECT_TRUE(fs::is_directory(fs::path(kName) / "drin"));
    EXPECT_EQ(Entries(), std::vector<std::string>{kName});
}

// Runs the work in a child process, as the given user when uid is not -1, and returns what it
// says: "" when all went well. nullopt when the child could not become that user.
std::optional<std::string> InChild(const std::function<std::string()>& work, uid_t uid = static_cast<uid_t>(-1), gid_t gid = 0)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return std::string("no pipe");
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        std::string said = "cannot become the user";
        if (uid == static_cast<uid_t>(-1) || (::setgroups(0, nullptr) == 0 && ::setgid(gid) == 0 && ::setuid(uid) == 0))
            said = "ran:" + work();
        const ssize_t ignored = ::write(channel[1], said.data(), said.size());
        (void)ignored;
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string said;
    char chunk[256];
    for (ssize_t n; (n = ::read(channel[0], chunk, sizeof chunk)) > 0;)
        said.append(chunk, static_cast<std::size_t>(n));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!said.starts_with("ran:"))
        return said == "cannot become the user" ? std::nullopt : std::make_optional("child died: " + said);
    return said.substr(4);
}

// Reading a file needs only the right to read it, and replacing one only the rights to make a
// new file beside it and to rename that: a folder that may be searched but not listed (0711,
// or 0733 to be written) must do. Root passes every check, so as root the work runs as "nobody".
TEST_F(FileStreamTest, NeitherReadingNorWritingAsksToListTheFolder)
{
    const bool root = ::geteuid() == 0;
    const passwd* nobody = root ? ::getpwnam("nobody") : nullptr;
    if (root && !nobody)
        GTEST_SKIP() << "running as root, with no other user to run as";
    // As someone other than the folder's owner, the bits for others decide; as its owner, the
    // owner's bits.
    const auto searchOnly = root ? fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec
                                 : fs::perms::owner_exec;
    const auto searchAndWrite = root ? searchOnly | fs::perms::others_write : searchOnly | fs::perms::owner_write;
    const auto run = [&](const std::function<std::string()>& work) {
        return root ? InChild(work, nobody->pw_uid, nobody->pw_gid) : InChild(work);
    };
    fs::permissions(folder_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    fs::create_directory("spiel");
    WriteFile("spiel/Lettrino.dat", Pattern(500, 3));
    fs::permissions("spiel/Lettrino.dat", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);

    fs::permissions("spiel", searchOnly);
    const auto read = run([] {
        try {
            TFileStream in("spiel/Lettrino.dat", TFileMode::fmOpenRead);
            Bytes back(500);
            in.ReadBuffer(back.data(), 500);
            return back == Pattern(500, 3) ? std::string() : std::string("other bytes");
        } catch (const std::exception& failure) {
            return std::string(failure.what());
        }
    });
    if (!read)
        GTEST_SKIP() << "cannot run as another user here";
    EXPECT_EQ(*read, "");

    fs::permissions("spiel", searchAndWrite);
    const auto written = run([] {
        try {
            TFileStream out("spiel/Lettrino.dat", TFileMode::fmCreate);
            out.WriteBuffer("neu", 3);
            out.Commit();
            return std::string();
        } catch (const std::exception& failure) {
            return std::string(failure.what());
        }
    });
    ASSERT_TRUE(written);
    EXPECT_EQ(*written, "");
    fs::permissions("spiel", fs::perms::owner_all);
    EXPECT_EQ(ReadFile("spiel/Lettrino.dat"), Bytes({'n', 'e', 'u'}));
    EXPECT_EQ(::Entries(folder_ / "spiel"), std::vector<std::string>{kName});
}

// A link stays a link: what it stands for is replaced in its own folder, in one step.
TEST_F(FileStreamTest, WritingThroughASymbolicLinkReplacesWhatItStandsFor)
{
    struct Case {
        const char* what;
        std::string link; // what the link under the name says
        fs::path file;    // the file it comes to, from the scratch folder
        bool fileWasThere;
    };
    const Case cases[] = {
        {"relative, into another folder", "ziel/Spiel.dat", "ziel/Spiel.dat", true},
        {"absolute", (folder_ / "ziel/Spiel.dat").string(), "ziel/Spiel.dat", true},
        {"a link to a link", "ziel/Zwischen.dat", "ziel/Spiel.dat", true},
        {"leading nowhere yet", "ziel/Spiel.dat", "ziel/Spiel.dat", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::create_directory("ziel");
        fs::create_symlink("Spiel.dat", "ziel/Zwischen.dat");
        if (c.fileWasThere)
            WriteFile(c.file, Pattern(80, 1));
        fs::create_symlink(c.link, kName);
        struct stat before {};
        ::stat(c.file.c_str(), &before);
        {
            TFileStream out(kName, TFileMode::fmCreate);
            out.WriteBuffer("neu", 3);
            EXPECT_EQ(OpenFailure(c.file, TFileMode::fmCreate), "Datei " + c.file.string() + " kann nicht erstellt werden")
                << "the file it stands for is held";
            out.Commit();
        }
        EXPECT_TRUE(fs::is_symlink(kName));
        EXPECT_EQ(fs::read_symlink(kName).string(), c.link);
        EXPECT_EQ(ReadFile(c.file), Bytes({'n', 'e', 'u'}));
        struct stat after {};
        ASSERT_EQ(::stat(c.file.c_str(), &after), 0);
        EXPECT_NE(after.st_ino, before.st_ino) << "a new file was put in place";
        EXPECT_EQ(::Entries(folder_ / "ziel"), (std::vector<std::string>{"Spiel.dat", "Zwischen.dat"}));
        EXPECT_EQ(Entries(), (std::vector<std::string>{kName, "ziel"}));
        fs::remove_all("ziel");
        fs::remove(kName);
    }
}

// A process id that no process has: a child's, once it has ended.
pid_t DeadProcessId()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// A save that dies half-way leaves nothing that reads as a game, and what it left is cleared
// by the next save; nothing else is touched.
TEST_F(FileStreamTest, ASaveThatDiesLeavesNoGameAndTheNextSaveClearsWhatItLeft)
{
    for (const bool earlierFile : {false, true}) {
        SCOPED_TRACE(earlierFile ? "with an earlier file" : "the first save here");
        if (earlierFile)
            WriteFile(kName, Pattern(60, 2));
        const auto died = InChild([] {
            TFileStream out(kName, TFileMode::fmCreate);
            out.WriteBuffer("halb", 4);
            ::kill(::getpid(), SIGKILL);
            return std::string("lived");
        });
        EXPECT_EQ(died.value_or("?").substr(0, 10), "child died");
        EXPECT_GT(Entries().size(), earlierFile ? 1u : 0u) << "the dead save left its new file";
        if (earlierFile) {
            EXPECT_EQ(ReadFile(kName), Pattern(60, 2));
        } else {
            EXPECT_FALSE(fs::exists(kName)) << "no empty game where there was none";
            EXPECT_EQ(OpenFailure(kName, TFileMode::fmOpenRead), kOpenFailure);
        }
        {
            TFileStream out(kName, TFileMode::fmCreate);
            out.WriteBuffer("ganz", 4);
            out.Commit();
        }
        EXPECT_EQ(Entries(), std::vector<std::string>{kName});
        EXPECT_EQ(ReadFile(kName), Bytes({'g', 'a', 'n', 'z'}));
        fs::remove(kName);
    }
}

TEST_F(FileStreamTest, OnlyNewFilesOfProcessesThatNoLongerRunAreRemoved)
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
    const int held = ::open((".Lettrino.dat." + dead + ".2").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    {
        TFileStream out(kName, TFileMode::fmCreate);
        out.Commit();
    }
    ::close(held);
    std::vector<std::string> expected = kept;
    expected.push_back(".Lettrino.dat." + dead + ".3");
    expected.push_back(kName);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Entries(), expected);
}

} // namespace
