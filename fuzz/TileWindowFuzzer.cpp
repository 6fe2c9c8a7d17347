// Feeds arbitrary bytes as a save file to the real main window, shown on Qt's offscreen
// platform: the tiles of the records are read onto it as "Laden" reads them, the window is
// painted, the first tile is dragged out past the window's edges and back, and the tiles are
// saved as "Speichern" saves them. What was saved must read back onto the window and save to
// the same bytes again. A failure of a record must be one of the library's own; anything
// else, a crash or a sanitizer report ends the run.

#include "app/Lettrino1.h"
#include "platform/core/Exceptions.h"
#include "platform/streams/Stream.h"
#include "savegame/SaveGame.h"
#include "support/Offscreen.h"
#include "support/game/MainWindow.h"
#include "tiles/Spielstein.h"
#include "tiles/Tiles.h"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

namespace {

void Require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// The tiles' mouse events bound as the window binds those it loads.
void BindDragHandlers(TSpielstein& tile) { Lettrino1->BindTileHandlers(tile); }

std::vector<std::uint8_t> Saved()
{
    TMemoryStream stream;
    WriteTiles(*Lettrino1, stream);
    return stream.Bytes();
}

// The window's painting, into one image kept from one input to the next.
void Paint()
{
    static QImage canvas(Lettrino1->Peer()->size(), QImage::Format_ARGB32_Premultiplied);
    Lettrino1->Peer()->render(&canvas);
}

void Mouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint at)
{
    static ulong timestamp = 0;
    timestamp += 1000; // never a double click
    QWindow* window = Lettrino1->Peer()->windowHandle();
    qt_handleMouseEvent(window, at, window->mapToGlobal(at), held, button, type, {}, timestamp);
    QCoreApplication::processEvents();
}

// A drag that starts where the first tile's data puts it, if that is on the window.
void DragFirstTile()
{
    const std::vector<TSpielstein*> tiles = TilesOf(*Lettrino1);
    if (tiles.empty())
        return;
    const TSpielstein& tile = *tiles.front();
    const QPoint grab(std::clamp(tile.Left(), 0, 600) + 5, std::clamp(tile.Top(), 0, 300) + 5);
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, grab);
    for (const QPoint to : {grab + QPoint(3, 4), QPoint(-40'000, 35'000), QPoint(40'000, -35'000), grab})
        Mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, to);
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, grab);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    UseOffscreenPlatform();
    static auto* application = new QApplication(*argc, *argv);
    static auto* window = new ShownMainWindow;
    Require(application && window->Exposed());
    // The fuzzer calls exit only when a run ends well (every failure leaves by _Exit, with its
    // own code), and Qt cannot be taken down from an exit handler: some of its globals would go
    // before the application that uses them. So the process ends here, at once.
    std::atexit([] { std::_Exit(0); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    RemoveAllTiles(*Lettrino1);
    TMemoryStream input(std::vector<std::uint8_t>(data, data + size));
    try {
        ReadTiles(*Lettrino1, input, BindDragHandlers);
    } catch (const Exception&) {
        // The tiles read before the record that failed stay, as they do for "Laden".
    }
    Paint();
    DragFirstTile();

    // An empty font name is not written, so a tile read back has the name a new font has; past
    // that one difference, reading what was saved and saving it again changes nothing.
    std::vector<std::uint8_t> saved = Saved();
    for (int round = 0; round < 2; ++round) {
        RemoveAllTiles(*Lettrino1);
        TMemoryStream again(saved);
        ReadTiles(*Lettrino1, again, BindDragHandlers);
        std::vector<std::uint8_t> savedAgain = Saved();
        Require(round == 0 || savedAgain == saved);
        saved = std::move(savedAgain);
    }
    Paint();
    RemoveAllTiles(*Lettrino1);
    return 0;
}
