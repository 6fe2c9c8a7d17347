#pragma once
// The real main window for the "Speichern" and "Laden" tests, working in a fresh folder that is
// made the current directory, so that the commands find "Lettrino.dat" there and nowhere else.

#include "support/Bytes.h"
#include "support/Failure.h"
#include "support/ScratchFolder.h"
#include "support/game/MainWindowTest.h"

#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <sys/mount.h>
#include <vector>

namespace saveload {

namespace fs = std::filesystem;

inline const char* const kFile = "Lettrino.dat";

// What the player sees of a tile.
struct TileState {
    std::string caption;
    int left, top, width, height;
    bool operator==(const TileState&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const TileState& t)
    {
        return out << t.caption << "@" << t.left << "," << t.top << " " << t.width << "x" << t.height;
    }
};

class SaveLoadTest : public MainWindowTest {
protected:
    void TearDown() override
    {
        MainWindowTest::TearDown();
        // Out of the mounts before the scratch folder goes with everything in it.
        fs::current_path(folder_);
        for (auto it = mounts_.rbegin(); it != mounts_.rend(); ++it)
            ::umount2(it->c_str(), MNT_DETACH);
    }

    void Save() { ClickButton(Window().BSpeichern); }
    void Load() { ClickButton(Window().BLaden); }
    void Deal() { ClickButton(Window().BStart); }
    void DealMore() { ClickButton(Window().BBuchstaben); }

    std::vector<TileState> State() const
    {
        std::vector<TileState> state;
        for (const TSpielstein* t : Tiles())
            state.push_back({t->Caption(), t->Left(), t->Top(), t->Width(), t->Height()});
        return state;
    }

    // The tile that a press at the point reaches: the last made of those under it.
    TSpielstein* TopTileAt(QPoint point) const
    {
        TSpielstein* top = nullptr;
        for (TSpielstein* t : Tiles())
            if (QRect(t->Left(), t->Top(), t->Width(), t->Height()).contains(point))
                top = t;
        return top;
    }

    // Drags the tile by its centre so that its top-left corner ends at the place.
    void DragTo(TSpielstein* tile, QPoint place)
    {
        const QPoint grab(tile->Width() / 2, tile->Height() / 2);
        const QPoint from = QPoint(tile->Left(), tile->Top()) + grab;
        ASSERT_EQ(TopTileAt(from), tile) << "the tile's centre must be free to grab";
        gui::Press(Window(), from);
        gui::Move(Window(), place + grab);
        gui::Release(Window(), place + grab);
        ASSERT_EQ(QPoint(tile->Left(), tile->Top()), place);
    }

    // Every tile stands on the window as a shown push button with the three drag handlers, and
    // no other push button is there than the five commands and the tiles.
    void ExpectEveryTileShownWithItsHandlers() const
    {
        const auto tiles = Tiles();
        for (const TSpielstein* t : tiles) {
            EXPECT_EQ(t->Parent(), static_cast<TWinControl*>(Lettrino1));
            ASSERT_NE(t->Peer(), nullptr);
            EXPECT_TRUE(t->Peer()->isVisible());
            EXPECT_EQ(t->Peer()->size(), QSize(t->Width(), t->Height()));
            EXPECT_TRUE(t->OnMouseDown && t->OnMouseMove && t->OnMouseUp);
        }
        EXPECT_EQ(Lettrino1->Peer()->findChildren<QPushButton*>().size(), static_cast<qsizetype>(5 + tiles.size()));
    }

    // Mounts a small tmpfs at the folder, or says why it cannot be done here.
    std::string MountTmpfs(const fs::path& at, const std::string& options)
    {
        fs::create_directories(at);
        if (::mount("tmpfs", at.c_str(), "tmpfs", 0, options.c_str()) != 0)
            return std::string("no tmpfs can be mounted here: ") + std::strerror(errno);
        mounts_.push_back(at);
        return "";
    }

    // Makes the folder "spiel" for a game, on a small tmpfs of that size if one is given, and
    // makes it the current directory; or says why it cannot be done here.
    std::string EnterGameFolder(const char* tmpfsSize = nullptr)
    {
        const fs::path game = folder_ / "spiel";
        if (tmpfsSize) {
            if (std::string why = MountTmpfs(game, std::string("size=") + tmpfsSize); !why.empty())
                return why;
        } else {
            fs::create_directory(game);
        }
        fs::current_path(game);
        return "";
    }

    ScratchFolder scratch_{"lettrino-save"};
    const fs::path folder_ = scratch_.Path();

private:
    std::vector<fs::path> mounts_;
};

} // namespace saveload
