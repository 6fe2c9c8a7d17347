// Files far beyond a game's size: a hundred thousand tiles load onto the shown window and are
// painted, a long load shows its progress and can be cancelled, and a caption of hundreds of
// megabytes loads and is saved back byte for byte.

#include "SaveLoadSupport.h"
#include "platform/application/ProgressBox.h"

#include <QApplication>
#include <QImage>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <fcntl.h>
#include <unistd.h>

namespace {

using namespace saveload;

// Under the address sanitizer every widget costs several times its time and memory, so the
// sanitizer build loads fewer tiles: still more than a window could paint on the ordinary
// stack if its tiles were all its own children (that failed from about 32,000).
#if defined(__SANITIZE_ADDRESS__)
constexpr int kManyTiles = 35000;
#else
constexpr int kManyTiles = 100000;
#endif
constexpr std::uint64_t kLongCaption = 300u << 20;

// The box at once and the events between every two tiles, as if each tile took long.
struct ProgressAtOnce {
    ProgressAtOnce()
    {
        TProgressBox::ShowAfterMs = 0;
        TProgressBox::HandleEventsEveryMs = 0;
    }
    ~ProgressAtOnce()
    {
        TProgressBox::ShowAfterMs = showAfter;
        TProgressBox::HandleEventsEveryMs = every;
    }
    int showAfter = TProgressBox::ShowAfterMs;
    int every = TProgressBox::HandleEventsEveryMs;
};

// The progress box, while it stands.
QProgressDialog* ShownBox()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QProgressDialog*>(widget); box && box->isVisible())
            return box;
    return nullptr;
}

class ManyTilesTest : public SaveLoadTest {
protected:
    // "Laden", with "Abbrechen" pressed by a real click on the progress box as soon as `ready`
    // holds while the box stands; `beforePress` runs just before that click. Returns whether
    // the button was pressed.
    bool LoadCancelledWhen(const std::function<bool()>& ready, const std::function<void()>& beforePress = {})
    {
        bool pressed = false;
        QTimer presser;
        QObject::connect(&presser, &QTimer::timeout, [&] {
            auto* box = ShownBox();
            if (pressed || !box || !ready())
                return;
            if (beforePress)
                beforePress();
            for (QPushButton* button : box->findChildren<QPushButton*>())
                if (button->text() == "Abbrechen") {
                    QTest::mouseClick(button, Qt::LeftButton);
                    pressed = true;
                    boxStoodAfterPress = box->isVisible();
                }
        });
        presser.start(0);
        Load();
        presser.stop();
        return pressed;
    }
    // Whether the box still stood just after "Abbrechen" was pressed.
    bool boxStoodAfterPress = false;
    // A save of the twenty dealt tiles, written `times` times over as one file.
    std::vector<TileState> SaveDealtRowRepeated(int times)
    {
        Deal();
        Save();
        const auto row = State();
        const Bytes twenty = ReadFile(kFile);
        Bytes all;
        all.reserve(twenty.size() * static_cast<std::size_t>(times));
        for (int i = 0; i < times; ++i)
            all.insert(all.end(), twenty.begin(), twenty.end());
        WriteFile(kFile, all);
        return row;
    }
    // A save of the twenty dealt tiles whose fourth caption is `length` zero bytes, most of them a
    // hole that takes no disk, written to each of the files.
    bool SaveDealtRowWithLongCaption(std::uint64_t length, std::initializer_list<const char*> files)
    {
        // The layout of a record with a long string as its caption, from a saved tile.
        Deal();
        Tiles()[3]->SetCaption(std::string(300, 'x'));
        Save();
        const Bytes saved = ReadFile(kFile);
        const auto caption = std::search_n(saved.begin(), saved.end(), 300, std::uint8_t('x'));
        if (caption == saved.end())
            return false;
        const auto at = static_cast<std::size_t>(caption - saved.begin());
        if (Bytes(saved.begin() + static_cast<std::ptrdiff_t>(at) - 4, caption) != (Bytes{0x2C, 0x01, 0, 0}))
            return false;

        Bytes before(saved.begin(), caption);
        for (int i = 0; i < 4; ++i)
            before[at - 4 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(length >> (8 * i));
        const Bytes after(caption + 300, saved.end());
        for (const char* name : files) {
            const int fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const auto tail = static_cast<off_t>(before.size() + length);
            if (fd < 0 || ::pwrite(fd, before.data(), before.size(), 0) != static_cast<ssize_t>(before.size())
                || ::pwrite(fd, after.data(), after.size(), tail) != static_cast<ssize_t>(after.size()) || ::close(fd) != 0)
                return false;
        }
        return true;
    }
};

TEST_F(ManyTilesTest, AHundredThousandTilesLoadOntoTheShownWindowAndArePainted)
{
    ASSERT_EQ(EnterGameFolder(), "");
    const auto row = SaveDealtRowRepeated(kManyTiles / 20);
    const gui::EventCounter<QProgressDialog> boxes(QEvent::Show);
    Load();
    EXPECT_TRUE(failures.messages.empty());
    const auto state = State();
    ASSERT_EQ(state.size(), static_cast<std::size_t>(kManyTiles));
    for (std::size_t i = 0; i < state.size(); i += 997)
        EXPECT_EQ(state[i], row[i % 20]) << i;
    EXPECT_GE(boxes.Count(), 1) << "a load of many tiles shows its progress";

    // Qt paints every tile, the lowest first.
    const QImage shot = Window().Peer()->grab().toImage();
    EXPECT_EQ(shot.size(), QSize(Window().ClientWidth(), Window().ClientHeight()));
    // The last row lies on top: its first tile is drawn where the dealt row's first tile was.
    const TSpielstein* top = Tiles().back();
    EXPECT_TRUE(top->Peer()->isVisible());
    EXPECT_EQ(top->Peer()->mapTo(Window().Peer(), QPoint(0, 0)), QPoint(top->Left(), top->Top()));

    // Saved again, the file loads back: tab places beyond the property's largest value are
    // written as that value, and every tile keeps its place in the tab order all the same.
    Save();
    EXPECT_TRUE(failures.messages.empty());
    const Bytes saved = ReadFile(kFile);
    const Bytes lastTabOrder = Hex("08 54 61 62 4F 72 64 65 72 03 FF 7F 00 00");
    EXPECT_TRUE(std::equal(lastTabOrder.begin(), lastTabOrder.end(), saved.end() - static_cast<std::ptrdiff_t>(lastTabOrder.size())));
    Load();
    EXPECT_TRUE(failures.messages.empty()) << failures.messages.front();
    EXPECT_EQ(State(), state);
    EXPECT_EQ(Tiles().back()->TabOrder(), 5 + kManyTiles - 1);
}

TEST_F(ManyTilesTest, AShortLoadShowsNoBox)
{
    ASSERT_EQ(EnterGameFolder(), "");
    Deal();
    Save();
    const gui::EventCounter<QProgressDialog> boxes(QEvent::Show);
    Load();
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_EQ(Tiles().size(), 20u);
}

TEST_F(ManyTilesTest, CancellingALoadKeepsTheTilesBeforeAndSavingAndLoadingWorkAfter)
{
    ASSERT_EQ(EnterGameFolder(), "");
    const auto row = SaveDealtRowRepeated(100);
    const ProgressAtOnce atOnce;

    // "Abbrechen" is pressed once 150 tiles stand on the window. Meanwhile no other command can
    // start: the window takes no clicks.
    bool otherCommandRan = false;
    Window().BStart->OnClick = [&](TObject*) { otherCommandRan = true; };
    ASSERT_TRUE(LoadCancelledWhen([&] { return Tiles().size() >= 150; }, [&] { ClickButton(Window().BStart); }));
    EXPECT_FALSE(otherCommandRan);
    EXPECT_TRUE(boxStoodAfterPress) << "the box stands until the load has stopped and shown its tiles";
    EXPECT_EQ(ShownBox(), nullptr) << "the box is gone";
    EXPECT_TRUE(failures.messages.empty()) << "a cancelled load is no failure";

    const auto kept = State();
    ASSERT_GE(kept.size(), 150u);
    ASSERT_LT(kept.size(), 2000u);
    for (std::size_t i = 0; i < kept.size(); ++i)
        ASSERT_EQ(kept[i], row[i % 20]) << i;
    ExpectEveryTileShownWithItsHandlers();
    // Every tile kept is on the screen already: nothing of the load is left for afterwards.
    QWidget* window = Window().Peer();
    EXPECT_EQ(window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32),
        window->grab().toImage().convertToFormat(QImage::Format_RGB32));

    Save();
    Load();
    EXPECT_TRUE(failures.messages.empty());
    EXPECT_EQ(State(), kept);
}

// The box leaves the activation with the window it stands over, so the keyboard stays there:
// the window's keys reach the box, whose button holds its focus, and never the window's own
// buttons. Each key that presses the box's button cancels the load.
TEST_F(ManyTilesTest, TheWindowsKeysReachTheBoxWhileItStands)
{
    ASSERT_EQ(EnterGameFolder(), "");
    // Long enough that the load goes on well beyond the moment the key is sent.
    SaveDealtRowRepeated(500);
    const ProgressAtOnce atOnce;
    // Laden's own click; a second, from a key that reached its focused button, is counted only.
    int ladens = 0;
    const auto laden = Window().BLaden->OnClick;
    Window().BLaden->OnClick = [&](TObject* sender) {
        if (++ladens == 1)
            laden(sender);
    };
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Space, Qt::Key_Return}) {
        SCOPED_TRACE(QTest::toString(key));
        ladens = 0;
        bool sent = false;
        QTimer presser;
        QObject::connect(&presser, &QTimer::timeout, [&] {
            if (sent || !ShownBox() || Tiles().size() < 150)
                return;
            gui::Key(Window(), key);
            sent = true;
        });
        presser.start(0);
        Load();
        presser.stop();
        ASSERT_TRUE(sent);
        EXPECT_EQ(ShownBox(), nullptr) << "the box is gone";
        EXPECT_EQ(ladens, 1) << "the key pressed the window's focused button, Laden";
        const auto kept = State();
        EXPECT_GE(kept.size(), 150u);
        EXPECT_LT(kept.size(), 10000u) << "the key did not cancel the load";
        EXPECT_TRUE(failures.messages.empty());
    }
}

// The box says which stage it is in, and "Abbrechen" while the old tiles go stops the command
// there: the tiles not yet reached stay, and no record is read.
TEST_F(ManyTilesTest, CancellingWhileTheOldTilesGoStopsBeforeAnyRecordIsRead)
{
    ASSERT_EQ(EnterGameFolder(), "");
    SaveDealtRowRepeated(100);
    Load();
    const auto before = State();
    ASSERT_EQ(before.size(), 2000u);
    const ProgressAtOnce atOnce;

    std::vector<QString> said;
    const auto saying = [&] {
        auto* box = ShownBox();
        if (box && (said.empty() || said.back() != box->labelText()))
            said.push_back(box->labelText());
    };
    ASSERT_TRUE(LoadCancelledWhen([&] {
        saying();
        return Tiles().size() < before.size();
    }));
    EXPECT_EQ(said, std::vector<QString>{QString::fromUtf8("Spielsteine werden entfernt …")});
    const auto after = State();
    EXPECT_GT(after.size(), 0u) << "the removal stopped";
    ASSERT_LT(after.size(), before.size());
    EXPECT_EQ(after, std::vector<TileState>(before.begin(), before.begin() + static_cast<std::ptrdiff_t>(after.size())))
        << "only the old tiles not yet reached stay; no record was read";
    EXPECT_TRUE(failures.messages.empty());
}

// Bytes of the file from offset, as many as fit the buffer.
std::size_t ReadAt(int fd, std::vector<char>& buffer, off_t offset)
{
    const ssize_t got = ::pread(fd, buffer.data(), buffer.size(), offset);
    return got > 0 ? static_cast<std::size_t>(got) : 0;
}

bool SameBytes(const fs::path& a, const fs::path& b)
{
    if (fs::file_size(a) != fs::file_size(b))
        return false;
    const int fa = ::open(a.c_str(), O_RDONLY);
    const int fb = ::open(b.c_str(), O_RDONLY);
    std::vector<char> ba(1 << 20), bb(1 << 20);
    bool same = fa >= 0 && fb >= 0;
    for (off_t at = 0; same;) {
        const std::size_t na = ReadAt(fa, ba, at);
        const std::size_t nb = ReadAt(fb, bb, at);
        same = na == nb && std::equal(ba.begin(), ba.begin() + static_cast<std::ptrdiff_t>(na), bb.begin());
        if (na == 0)
            break;
        at += static_cast<off_t>(na);
    }
    ::close(fa);
    ::close(fb);
    return same;
}

TEST_F(ManyTilesTest, ACaptionOfHundredsOfMegabytesLoadsAndIsSavedBackByteForByte)
{
    ASSERT_EQ(EnterGameFolder(), "");
    ASSERT_TRUE(SaveDealtRowWithLongCaption(kLongCaption, {kFile, "Original.dat"}));

    Load();
    EXPECT_TRUE(failures.messages.empty());
    ASSERT_EQ(Tiles().size(), 20u);
    const std::string& long_ = Tiles()[3]->Caption();
    ASSERT_EQ(long_.size(), kLongCaption);
    EXPECT_TRUE(std::all_of(long_.begin(), long_.end(), [](char c) { return c == 0; }));
    // What the tile shows is bounded, and the window paints.
    EXPECT_LE(static_cast<QPushButton*>(Tiles()[3]->Peer())->text().size(), 4096);
    EXPECT_FALSE(Window().Peer()->grab().isNull());

    Save();
    EXPECT_TRUE(failures.messages.empty());
    EXPECT_TRUE(SameBytes(kFile, "Original.dat"));
}

TEST_F(ManyTilesTest, WhileALongCaptionIsReadTheBoxMovesAndCancellingKeepsTheTilesBeforeIt)
{
    ASSERT_EQ(EnterGameFolder(), "");
    ASSERT_TRUE(SaveDealtRowWithLongCaption(64u << 20, {kFile}));
    const auto row = State();
    const ProgressAtOnce atOnce;

    // "Abbrechen" is pressed while the fourth record is read: its tile is made, not yet shown.
    ASSERT_TRUE(LoadCancelledWhen([&] {
        const auto tiles = Tiles();
        return tiles.size() == 4 && !tiles.back()->Parent();
    }));
    EXPECT_EQ(ShownBox(), nullptr) << "the box is gone";
    EXPECT_TRUE(failures.messages.empty()) << "a cancelled load is no failure";
    const auto kept = State();
    ASSERT_EQ(kept.size(), 3u) << "the tile half read goes";
    for (std::size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(kept[i], row[i]) << i;
    ExpectEveryTileShownWithItsHandlers();

    Save();
    EXPECT_EQ(fs::file_size(kFile), 71u * 3);
}

} // namespace
