// The locked file: a file held by its name, by one holder at a time, reached without listing
// its folder, and for writing through a link to the file it stands for.

#include "platform/streams/FileStream.h"
#include "platform/streams/LockedFile.h"
#include "support/Bytes.h"
#include "support/ChildProcess.h"
#include "support/Failure.h"
#include "support/FileStreams.h"
#include "support/ScratchFolderTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

using LockedFileTest = ScratchFolderTest;

TEST_F(LockedFileTest, WhileOneStreamHoldsTheFileNoOtherOpensIt)
{
    WriteFile(kSaveName, Pattern(100));
    const TFileMode modes[] = {TFileMode::fmOpenRead, TFileMode::fmCreate};
    for (const TFileMode first : modes) {
        for (const TFileMode second : modes) {
            SCOPED_TRACE(testing::Message() << "held " << int(first) << ", then " << int(second));
            auto holder = std::make_optional<TFileStream>(kSaveName, first);
            EXPECT_EQ(OpenFailure(kSaveName, second), second == TFileMode::fmOpenRead ? kOpenFailure : kCreateFailure);
            holder.reset();
            EXPECT_EQ(OpenFailure(kSaveName, second), "") << "free again";
            EXPECT_EQ(ReadFile(kSaveName), Pattern(100));
        }
    }
}

// Reading a file needs only the right to read it, and replacing one only the rights to make a
// new file beside it and to rename that: a folder that may be searched but not listed (0711,
// or 0733 to be written) must do. Root passes every check, so as root the work runs as "nobody".
TEST_F(LockedFileTest, NeitherReadingNorWritingAsksToListTheFolder)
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
    EXPECT_EQ(::Entries(folder_ / "spiel"), std::vector<std::string>{kSaveName});
}

// A link stays a link: what it stands for is replaced in its own folder, in one step.
TEST_F(LockedFileTest, WritingThroughASymbolicLinkReplacesWhatItStandsFor)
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
        const RemovedAtEnd removed({"ziel", kSaveName});
        fs::create_directory("ziel");
        fs::create_symlink("Spiel.dat", "ziel/Zwischen.dat");
        if (c.fileWasThere)
            WriteFile(c.file, Pattern(80, 1));
        fs::create_symlink(c.link, kSaveName);
        struct stat before {};
        ::stat(c.file.c_str(), &before);
        {
            TFileStream out(kSaveName, TFileMode::fmCreate);
            out.WriteBuffer("neu", 3);
            EXPECT_EQ(OpenFailure(c.file, TFileMode::fmCreate), "Datei " + c.file.string() + " kann nicht erstellt werden")
                << "the file it stands for is held";
            out.Commit();
        }
        EXPECT_TRUE(fs::is_symlink(kSaveName));
        EXPECT_EQ(fs::read_symlink(kSaveName).string(), c.link);
        EXPECT_EQ(ReadFile(c.file), Bytes({'n', 'e', 'u'}));
        struct stat after {};
        ASSERT_EQ(::stat(c.file.c_str(), &after), 0);
        EXPECT_NE(after.st_ino, before.st_ino) << "a new file was put in place";
        EXPECT_EQ(::Entries(folder_ / "ziel"), (std::vector<std::string>{"Spiel.dat", "Zwischen.dat"}));
        EXPECT_EQ(Entries(), (std::vector<std::string>{kSaveName, "ziel"}));
    }
}

TEST_F(LockedFileTest, AReaderHoldsTheFileAndKnowsItsLength)
{
    WriteFile(kSaveName, Pattern(123));
    auto reader = std::make_optional<TLockedFile>();
    ASSERT_TRUE(reader->Open(kSaveName, TLockedFile::Access::Read));
    EXPECT_GE(reader->Fd(), 0);
    EXPECT_EQ(reader->SizeWhenLocked(), 123);
    EXPECT_EQ(reader->BaseName(), kSaveName);
    EXPECT_TRUE(reader->NameMeans(kSaveName, reader->Fd()));
    for (const auto access : {TLockedFile::Access::Read, TLockedFile::Access::Write}) {
        TLockedFile other;
        EXPECT_FALSE(other.Open(kSaveName, access)) << "held by the first";
    }
    EXPECT_EQ(Entries(), std::vector<std::string>{kSaveName}) << "a writer that was refused takes its lock file along";
    reader.reset();
    TLockedFile after;
    EXPECT_TRUE(after.Open(kSaveName, TLockedFile::Access::Write)) << "free once the first has gone";
}

// Two writers must exclude each other also while there is no file under the name: they hold a
// hidden lock file beside it, which goes with them, and nothing is made under the name itself.
TEST_F(LockedFileTest, AWriterWhereThereIsNoFileHoldsOnlyALockFileUntilItGoes)
{
    {
        TLockedFile writer;
        ASSERT_TRUE(writer.Open(kSaveName, TLockedFile::Access::Write));
        EXPECT_EQ(writer.Fd(), -1);
        EXPECT_EQ(Entries(), std::vector<std::string>{".Lettrino.dat.lock"});
        TLockedFile other;
        EXPECT_FALSE(other.Open(kSaveName, TLockedFile::Access::Write));
        EXPECT_FALSE(other.Open(kSaveName, TLockedFile::Access::Read));
    }
    EXPECT_TRUE(Entries().empty());
}

// Through a link, a writer holds the file the link stands for, named as it is in its own folder;
// the name means that file until another takes its place.
TEST_F(LockedFileTest, AWriterThroughALinkHoldsTheFileInItsOwnFolder)
{
    fs::create_directory("ziel");
    WriteFile("ziel/Spiel.dat", Pattern(40));
    fs::create_symlink("ziel/Spiel.dat", kSaveName);
    TLockedFile writer;
    ASSERT_TRUE(writer.Open(kSaveName, TLockedFile::Access::Write));
    EXPECT_EQ(writer.BaseName(), "Spiel.dat");
    EXPECT_EQ(writer.SizeWhenLocked(), 40);
    EXPECT_TRUE(writer.NameMeans("Spiel.dat", writer.Fd()));
    EXPECT_FALSE(writer.NameMeans(kSaveName, writer.Fd())) << "the link is no name in the file's folder";
    EXPECT_EQ(::Entries(folder_ / "ziel"), (std::vector<std::string>{".Spiel.dat.lock", "Spiel.dat"}));
    fs::remove("ziel/Spiel.dat");
    WriteFile("ziel/Spiel.dat", Pattern(40));
    EXPECT_FALSE(writer.NameMeans("Spiel.dat", writer.Fd())) << "another file has taken the name";
}

} // namespace
