// The file stream: what is written reads back in any pieces, and is put in place at Commit;
// what opening and writing fail with. How it holds the file and replaces it is tested with the
// locked file and the atomic replace.

#include "platform/application/Ending.h"
#include "platform/core/Exceptions.h"
#include "platform/streams/FileStream.h"
#include "support/Bytes.h"
#include "support/ChildProcess.h"
#include "support/Failure.h"
#include "support/FileSizeLimit.h"
#include "support/FileStreams.h"
#include "support/ScratchFolderTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace {

namespace fs = std::filesystem;

using FileStreamTest = ScratchFolderTest;

TEST_F(FileStreamTest, WhatIsWrittenReplacesTheFileAtCommitAndReadsBackInAnyPieces)
{
    WriteFile(kSaveName, Pattern(300, 9));
    // Small pieces, one piece larger than any buffer, then small ones again.
    const Bytes small = Pattern(70'000, 2);
    const Bytes large = Pattern(200'000, 3);
    Bytes all;
    {
        TFileStream out(kSaveName, TFileMode::fmCreate);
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
        EXPECT_EQ(ReadFile(kSaveName), Pattern(300, 9)) << "the earlier file stays until Commit";
        out.Commit();
        EXPECT_EQ(ReadFile(kSaveName), all);
    }
    EXPECT_EQ(Entries(), std::vector<std::string>{kSaveName});

    for (const std::int64_t piece : {1, 7, 4096, 65'536, 100'000}) {
        SCOPED_TRACE(piece);
        TFileStream in(kSaveName, TFileMode::fmOpenRead);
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
    TFileStream out(kSaveName, TFileMode::fmCreate);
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
    EXPECT_EQ(ReadFile(kSaveName), Bytes(nine, nine + 9));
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
        {"missing file", [] {}, kSaveName, TFileMode::fmOpenRead, false},
        {"a folder under the name, read", [] { fs::create_directory(kSaveName); }, kSaveName, TFileMode::fmOpenRead, false},
        {"a folder under the name, written", [] { fs::create_directory(kSaveName); }, kSaveName, TFileMode::fmCreate, false},
        // Root may write any file; the missing write bit still refuses it.
        {"write-protected file",
            [] {
                WriteFile(kSaveName, Pattern(40));
                fs::permissions(kSaveName, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
            },
            kSaveName, TFileMode::fmCreate, true},
        {"missing folder, read", [] {}, "nirgends/Spiel.dat", TFileMode::fmOpenRead, false},
        {"missing folder, written", [] {}, "nirgends/Spiel.dat", TFileMode::fmCreate, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RemovedAtEnd removed({kSaveName});
        c.prepare();
        const auto before = Entries();
        const std::string expected = std::string("Datei ") + c.name
            + (c.mode == TFileMode::fmOpenRead ? " kann nicht geöffnet werden" : " kann nicht erstellt werden");
        EXPECT_EQ(OpenFailure(c.name, c.mode), expected);
        EXPECT_EQ(Entries(), before);
        if (c.kept) {
            EXPECT_EQ(ReadFile(kSaveName), Pattern(40));
            EXPECT_EQ(OpenFailure(kSaveName, TFileMode::fmOpenRead), "") << "a write-protected file still reads";
        }
    }
}

// A current directory that was removed takes no new file, for root too.
TEST_F(FileStreamTest, ARemovedCurrentDirectoryTakesNoFile)
{
    fs::create_directory("weg");
    fs::current_path("weg");
    fs::remove(folder_ / "weg");
    EXPECT_EQ(OpenFailure(kSaveName, TFileMode::fmCreate), kCreateFailure);
    EXPECT_EQ(OpenFailure(kSaveName, TFileMode::fmOpenRead), kOpenFailure);
    fs::current_path(folder_);
}

// A write error that the buffer hides must still come out, at Commit at the latest, and must
// leave the earlier file in place.
TEST_F(FileStreamTest, AWriteThatFailsPartWayFailsTheStreamAndKeepsTheEarlierFile)
{
    const Bytes earlier = Pattern(30, 6);
    for (const std::size_t count : {100u, 300'000u}) {
        SCOPED_TRACE(count);
        WriteFile(kSaveName, earlier);
        std::optional<Failure> failure;
        {
            FileSizeLimit limit(50);
            if (!limit.Active())
                GTEST_SKIP() << "the file-size limit cannot be lowered here";
            failure = FailureOf([&] {
                TFileStream out(kSaveName, TFileMode::fmCreate);
                const Bytes bytes = Pattern(count, 7);
                out.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
                out.Commit();
            });
        }
        EXPECT_EQ(failure, Failure("EWriteError", "Stream-Write-Fehler"));
        EXPECT_EQ(ReadFile(kSaveName), earlier);
        EXPECT_EQ(Entries(), std::vector<std::string>{kSaveName});
    }
}

// A program run under a file-size limit has SIGXFSZ at its default, which would end it at the
// first byte beyond the limit: the endings, installed at the start, make that a write failure.
TEST_F(FileStreamTest, AFileSizeLimitIsAWriteFailureEvenWithItsSignalAtTheDefault)
{
    const Bytes earlier = Pattern(30, 6);
    WriteFile(kSaveName, earlier);
    const auto said = InChild([] {
        std::signal(SIGXFSZ, SIG_DFL);
        InstallEndings("test_platform");
        rlimit limit {};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 4096;
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return std::string("no limit");
        const std::optional<Failure> failure = FailureOf([] {
            TFileStream out(kSaveName, TFileMode::fmCreate);
            const Bytes bytes = Pattern(300'000, 7);
            out.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
            out.Commit();
        });
        return failure ? failure->className + ": " + failure->text : std::string("saved");
    });
    if (said == "no limit")
        GTEST_SKIP() << "the file-size limit cannot be lowered here";
    EXPECT_EQ(said.value_or("?"), "EWriteError: Stream-Write-Fehler");
    EXPECT_EQ(ReadFile(kSaveName), earlier);
    EXPECT_EQ(Entries(), std::vector<std::string>{kSaveName}) << "no new file and no lock file left";
}

} // namespace
