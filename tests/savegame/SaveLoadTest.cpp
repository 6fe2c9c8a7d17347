#include "SaveLoadSupport.h"
#include "support/FileSizeLimit.h"

#include <QPushButton>

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace saveload;

TEST_F(SaveLoadTest, SaveDragAboutLoadGivesBackEveryTileWithItsPlaceOrderAndHandlers)
{
    Deal();
    // Scatter the first row, beyond the left and top edges too, then deal another.
    const auto row = Tiles();
    for (int i = 0; i < 20; ++i)
        DragTo(row[static_cast<std::size_t>(i)], {35 * i - 45, i % 3 == 0 ? -12 : 90 + 13 * i});
    DealMore();
    ASSERT_EQ(Tiles().size(), 40u);
    const auto saved = State();

    Save();
    EXPECT_EQ(State(), saved) << "saving changes nothing on the window";
    EXPECT_TRUE(Window().BSpeichern->Focused());
    for (int i = 20; i < 25; ++i)
        DragTo(Tiles()[static_cast<std::size_t>(i)], {300 + 35 * (i - 20), 250});
    DragTo(Tiles()[4], {100, 300});
    ASSERT_NE(State(), saved);

    Load();
    EXPECT_TRUE(failures.messages.empty());
    EXPECT_EQ(State(), saved);
    EXPECT_EQ(Window().ComponentCount(), 8 + 40);
    ExpectEveryTileShownWithItsHandlers();
    EXPECT_TRUE(Window().BLaden->Focused()) << "the loaded tiles do not take the focus";

    // Tab order and stacking follow the file, behind and above the five buttons.
    const auto tiles = Tiles();
    const auto& tabs = Window().TabList();
    ASSERT_EQ(tabs.size(), 45u);
    qsizetype below = 0;
    for (TButton* b : {Window().Bclose, Window().BStart, Window().BSpeichern, Window().BLaden, Window().BBuchstaben})
        below = std::max(below, gui::StackPlace(Window(), b->Peer()));
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(tabs[5 + i], tiles[i]);
        EXPECT_EQ(tiles[i]->TabOrder(), static_cast<int>(5 + i));
        EXPECT_GT(gui::StackPlace(Window(), tiles[i]->Peer()), below);
        below = gui::StackPlace(Window(), tiles[i]->Peer());
    }

    // Loaded tiles can be dragged at once, from the first record and from the last.
    DragTo(tiles[39], {200, 200});
    DragTo(tiles[2], {20, 300});
    EXPECT_TRUE(failures.messages.empty());
}

TEST_F(SaveLoadTest, LoadingTwiceGivesWhatLoadingOnceGivesAndLaterTilesAreSavedBehind)
{
    Deal();
    Save();
    Load();
    const auto once = State();
    Load();
    EXPECT_EQ(State(), once);
    EXPECT_EQ(Window().ComponentCount(), 8 + 20);
    EXPECT_EQ(Window().TabList().size(), 25u);
    EXPECT_EQ(Tiles().back()->TabOrder(), 24);

    // Tiles dealt after a load come after the loaded ones, on the window and in the file.
    DealMore();
    const auto all = State();
    Save();
    Load();
    EXPECT_EQ(State(), all);
    EXPECT_TRUE(std::equal(once.begin(), once.end(), State().begin()));
    EXPECT_TRUE(failures.messages.empty());
}

TEST_F(SaveLoadTest, ASaveRightAfterANewGameHoldsTwentyRecordsBackToBack)
{
    Deal();
    Save();
    const Bytes file = ReadFile(kFile);
    ASSERT_EQ(file.size(), 1436u); // four records with Left as int8, sixteen as int16
    std::size_t at = 0;
    const auto tiles = Tiles();
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        const std::size_t length = i < 4 ? 71 : 72;
        ASSERT_LE(at + length, file.size());
        const std::uint8_t* record = file.data() + at;
        EXPECT_EQ(std::string(record, record + 4), "TPF0");
        // The record ends in its caption, its tab place and the two end bytes.
        const std::uint8_t* end = record + length;
        EXPECT_EQ(end[-14], static_cast<std::uint8_t>(tiles[static_cast<std::size_t>(i)]->Caption()[0]));
        EXPECT_EQ(end[-3], 5 + i);
        EXPECT_EQ(end[-2], 0);
        EXPECT_EQ(end[-1], 0);
        at += length;
    }
}

TEST_F(SaveLoadTest, ASaveWithoutTilesIsEmptyAndLoadingItLeavesNoTile)
{
    WriteFile(kFile, {'a', 'l', 't'});
    Save();
    EXPECT_EQ(fs::file_size(kFile), 0u);
    Deal();
    Load();
    EXPECT_TRUE(Tiles().empty());
    EXPECT_EQ(Window().ComponentCount(), 8);
    EXPECT_TRUE(failures.messages.empty());
    EXPECT_TRUE(Window().BLaden->Focused());
}

TEST_F(SaveLoadTest, LoadingWithoutAFileKeepsEveryTileAndSaysSo)
{
    Deal();
    const auto tiles = Tiles();
    const auto state = State();
    Load();
    EXPECT_EQ(failures.messages, std::vector<std::string>{kOpenFailure});
    EXPECT_EQ(Tiles(), tiles) << "the very same tiles";
    EXPECT_EQ(State(), state);
    ExpectEveryTileShownWithItsHandlers();
    EXPECT_FALSE(fs::exists(kFile));
}

TEST_F(SaveLoadTest, EachCommandUsesTheFileOfTheDirectoryCurrentWhenItRuns)
{
    Deal();
    Save();
    const auto first = State();
    fs::create_directory("anders");
    fs::current_path("anders");
    DealMore();
    Save();
    const auto both = State();
    fs::current_path(folder_);
    Load();
    EXPECT_EQ(State(), first);
    fs::current_path(folder_ / "anders");
    Load();
    EXPECT_EQ(State(), both);
    fs::current_path(folder_);
    EXPECT_TRUE(failures.messages.empty());
}

// A file whose last record is damaged: the complete records before it load, with their handlers;
// the tile of the damaged record is gone at once; the failure is shown; and afterwards the
// commands work as before, saving only the tiles on the window.
struct DamagedFile {
    const char* name;
    // The saved file of twenty tiles, damaged.
    Bytes (*damage)(Bytes);
    std::size_t tilesLoaded;
    const char* failure;
};

// A fresh deal's records: four of 71 bytes, then sixteen of 72; the last begins here.
constexpr std::size_t kLastRecord = 4 * 71 + 15 * 72;

const DamagedFile kDamagedFiles[] = {
    {"LastByteMissing", [](Bytes b) { b.pop_back(); return b; }, 19, "Stream-Read-Fehler"},
    {"CutInTheRecordHead", [](Bytes b) { b.resize(kLastRecord + 10); return b; }, 19, "Stream-Read-Fehler"},
    // The last record's "Left" stands at its offset 17: name (5 bytes), type byte, payload.
    {"CutInTheValueOfLeft", [](Bytes b) { b.resize(kLastRecord + 17 + 6); return b; }, 19,
        "Fehler beim Lesen von TSpielstein.Left: Stream-Read-Fehler"},
    {"TwoBytesAfterTheLastRecord", [](Bytes b) { b.push_back('T'); b.push_back('P'); return b; }, 20,
        "Stream-Read-Fehler"},
    {"AnotherFormatAfterTheLastRecord",
        [](Bytes b) { b.insert(b.end(), {'P', 'K', 3, 4, 0, 0, 0, 0}); return b; }, 20, "Ungültiges Stream-Format"},
};

void PrintTo(const DamagedFile& c, std::ostream* out) { *out << c.name; }

class DamagedSaveFile : public SaveLoadTest, public ::testing::WithParamInterface<DamagedFile> {};

TEST_P(DamagedSaveFile, LoadsTheCompleteRecordsThenReportsAndTheCommandsWorkAfterwards)
{
    Deal();
    const auto dealt = State();
    Save();
    const Bytes saved = ReadFile(kFile);
    ASSERT_EQ(saved.size(), kLastRecord + 72);
    WriteFile(kFile, GetParam().damage(saved));

    Load();
    EXPECT_EQ(failures.messages, std::vector<std::string>{GetParam().failure});
    const std::size_t n = GetParam().tilesLoaded;
    EXPECT_EQ(State(), std::vector<TileState>(dealt.begin(), dealt.begin() + static_cast<std::ptrdiff_t>(n)));
    EXPECT_EQ(Window().ComponentCount(), static_cast<int>(8 + n)) << "the failed record's tile is gone";
    ExpectEveryTileShownWithItsHandlers();
    EXPECT_TRUE(Window().BLaden->Focused());

    failures.messages.clear();
    Save();
    EXPECT_EQ(ReadFile(kFile), Bytes(saved.begin(), saved.begin() + static_cast<std::ptrdiff_t>(n == 20 ? saved.size() : kLastRecord)));
    Load();
    EXPECT_TRUE(failures.messages.empty());
    EXPECT_EQ(Tiles().size(), n);
}

INSTANTIATE_TEST_SUITE_P(SaveLoad, DamagedSaveFile, ::testing::ValuesIn(kDamagedFiles),
    [](const auto& info) { return std::string(info.param.name); });

// "Speichern" where no file can be made: the failure is shown, the tiles stay, and an earlier
// file stays byte for byte, with no other file left beside it. The game's folder is a folder
// of its own below the test's, so that it can be made unwritable, mounted or removed.
//
// Tests run as root, and root writes any file and any folder whatever their modes. The
// write-protected file is refused by its mode bits, for root too. A folder that refuses root
// needs more than a mode: a current directory that has been removed refuses everyone and works
// everywhere; a read-only mount refuses everyone but needs the right to mount; a folder
// without write bits refuses everyone but root.
struct RefusedSave {
    const char* name;
    // Makes the game's folder or file unwritable after the earlier save; says why it cannot
    // be done here, if it cannot.
    std::string (*refuse)(const fs::path& folder);
    bool mounted;
    bool earlierFileStays;
};

const RefusedSave kRefusedSaves[] = {
    {"WriteProtectedFile",
        [](const fs::path& folder) {
            fs::permissions(folder / kFile, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
            return std::string();
        },
        false, true},
    {"RemovedCurrentDirectory",
        [](const fs::path& folder) {
            fs::remove(folder / kFile);
            fs::remove(folder);
            return std::string();
        },
        false, false},
    {"ReadOnlyMount", [](const fs::path& folder) {
         if (::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
             return std::string("cannot remount read-only: ") + std::strerror(errno);
         return std::string();
     },
        true, true},
    {"FolderWithoutWriteBits", [](const fs::path& folder) {
         if (::geteuid() == 0)
             return std::string("root writes into any folder whatever its mode");
         fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
         return std::string();
     },
        false, true},
};

void PrintTo(const RefusedSave& c, std::ostream* out) { *out << c.name; }

class SaveRefused : public SaveLoadTest, public ::testing::WithParamInterface<RefusedSave> {};

TEST_P(SaveRefused, FailsWithTheCreateTextAndKeepsTilesAndTheEarlierFile)
{
    const fs::path game = folder_ / "spiel";
    if (const std::string why = EnterGameFolder(GetParam().mounted ? "64k" : nullptr); !why.empty())
        GTEST_SKIP() << why;
    Deal();
    Save();
    const Bytes earlier = ReadFile(kFile);
    if (const std::string why = GetParam().refuse(game); !why.empty())
        GTEST_SKIP() << why;
    const auto entries = GetParam().earlierFileStays ? Entries(game) : std::vector<std::string>{};
    DealMore();
    const auto state = State();

    Save();
    EXPECT_EQ(failures.messages, std::vector<std::string>{kCreateFailure});
    EXPECT_EQ(State(), state);
    failures.messages.clear();
    if (GetParam().earlierFileStays) {
        EXPECT_EQ(ReadFile(kFile), earlier);
        EXPECT_EQ(Entries(game), entries) << "nothing left beside it";
        // The earlier file still loads, from a folder or file that cannot be written too.
        Load();
        EXPECT_TRUE(failures.messages.empty());
        EXPECT_EQ(Tiles().size(), 20u);
    } else {
        Load();
        EXPECT_EQ(failures.messages, std::vector<std::string>{kOpenFailure});
        EXPECT_EQ(State(), state);
    }
}

INSTANTIATE_TEST_SUITE_P(SaveLoad, SaveRefused, ::testing::ValuesIn(kRefusedSaves),
    [](const auto& info) { return std::string(info.param.name); });


// Fills the file system but for one page, and frees it all again when it goes.
class Filler {
public:
    explicit Filler(const fs::path& path) : path_(path)
    {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0)
            return;
        const std::vector<char> page(4096, 'x');
        off_t size = 0;
        for (ssize_t n; (n = ::write(fd, page.data(), page.size())) > 0;)
            size += n;
        ok_ = errno == ENOSPC && size >= 4096 && ::ftruncate(fd, size - 4096) == 0;
        ::close(fd);
    }
    ~Filler() { fs::remove(path_); }
    bool Ok() const { return ok_; }

private:
    fs::path path_;
    bool ok_ = false;
};

// A save that fails part of the way: the earlier file stays byte for byte, nothing is left
// beside it, the tiles stay, and once there is room again the same save works.
class WriteFailsHalfWay : public SaveLoadTest, public ::testing::WithParamInterface<bool> {};

TEST_P(WriteFailsHalfWay, KeepsTheEarlierFileAndTheTiles)
{
    const bool fullDisk = GetParam();
    const fs::path game = folder_ / "spiel";
    if (const std::string why = EnterGameFolder(fullDisk ? "16k" : nullptr); !why.empty())
        GTEST_SKIP() << why;
    Deal();
    Save();
    const Bytes earlier = ReadFile(kFile);
    // Sixty tiles need more than the one page that the full disk leaves free, and more than
    // the size limit lets through.
    DealMore();
    DealMore();
    const auto state = State();
    {
        std::optional<FileSizeLimit> limit;
        std::optional<Filler> filler;
        if (fullDisk) {
            filler.emplace(game / "voll");
            ASSERT_TRUE(filler->Ok());
        } else {
            limit.emplace(2048);
            if (!limit->Active())
                GTEST_SKIP() << "the file-size limit cannot be lowered here";
        }
        const auto entries = Entries(game);
        Save();
        EXPECT_EQ(failures.messages, std::vector<std::string>{"Stream-Write-Fehler"});
        EXPECT_EQ(ReadFile(kFile), earlier);
        EXPECT_EQ(Entries(game), entries) << "nothing left beside it";
        EXPECT_EQ(State(), state);
    }
    failures.messages.clear();
    Save();
    Load();
    EXPECT_TRUE(failures.messages.empty());
    EXPECT_EQ(State(), state);
}

INSTANTIATE_TEST_SUITE_P(SaveLoad, WriteFailsHalfWay, ::testing::Values(false, true),
    [](const auto& info) { return std::string(info.param ? "FullFileSystem" : "FileSizeLimit"); });

} // namespace
