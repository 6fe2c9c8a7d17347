// Writes the fuzzer's first inputs into the folder given as argument: records that the writer
// makes from tiles in many states, and records in forms that only the reader takes (prefixes,
// names for Booleans, nil events, links, values of unknown properties nested in lists and
// collections).

#include "platform/controls/WinControl.h"
#include "platform/streams/Stream.h"
#include "savegame/TileRecord.h"
#include "support/game/Records.h"
#include "tiles/Spielstein.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace record;

// Returns the records of all the tiles one behind another in one stream, which is how the fuzzers
// read a save file. The window is new for each call, so no seed depends on the one before it. A
// tile is constructed, and so counted among the window's components, before setUp gets it; Deal
// relies on that.
Bytes WrittenTiles(const std::function<void(TWinControl&, TSpielstein&)>& setUp, int tiles = 1)
{
    TWinControl window(nullptr);
    // Deal subtracts these five and the tile itself from the component count, so a change to the
    // number here needs the same change there.
    for (int i = 0; i < 5; ++i)
        (new TButton(&window))->SetParent(&window);
    TMemoryStream stream;
    for (int i = 0; i < tiles; ++i) {
        auto* tile = new TSpielstein(&window);
        setUp(window, *tile);
        // Written before the next tile is made, so each record is taken while the window holds
        // only the tiles up to this one.
        WriteTileRecord(stream, *tile);
    }
    return stream.Bytes();
}

// Derives letter and position from how many components the window has. The first tile finds 5
// buttons and itself, so place is 0, which gives "A" at left 30; the twentieth finds 25, so place
// is 19, which gives "T" at left 600. Past "Z" the letters begin again.
void Deal(TWinControl& window, TSpielstein& tile)
{
    const int place = tile.Owner()->ComponentCount() - 6;
    tile.SetCaption(std::string(1, static_cast<char>('A' + place % 26)));
    tile.SetBounds(30 + 30 * place, 30, 30, 30);
    tile.SetParent(&window);
}

// Moves the values away from those of a new tile and picks sizes that need different encodings:
// -40 fits one byte, 33000 is past the signed 16-bit limit of 32767, and a hint of 300 characters
// is longer than a one-byte length can count. The tile gets no parent, only its owner.
void Everything(TWinControl&, TSpielstein& t)
{
    t.SetName("Stein9");
    t.SetTag(-100000);
    t.SetBounds(-40, 33000, 30, 31);
    t.SetCursor(crSizeAll);
    t.SetHint(std::string(300, 'h'));
    t.SetHelpContext(7);
    t.SetAnchors(akRight | akTop);
    t.SetBiDiMode(TBiDiMode::bdRightToLeft);
    t.SetCancel(true);
    t.SetCaption("\xC4");
    t.Constraints() = {1, 2, 3, 4};
    t.SetDefault(true);
    t.SetDragCursor(-1);
    t.SetDragKind(TDragKind::dkDock);
    t.SetDragMode(TDragMode::dmAutomatic);
    t.SetEnabled(false);
    t.Font().SetName("Arial");
    t.Font().SetColor(clMenu);
    t.Font().SetCharset(ANSI_CHARSET);
    t.Font().SetPitch(TFontPitch::fpFixed);
    t.Font().SetStyle(fsBold | fsStrikeOut);
    t.SetModalResult(2);
    t.SetShowHint(true);
    t.SetTabStop(false);
    t.SetVisible(false);
    t.SetIsControl(true);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    // Each pair is a file name and the whole content of one input. The first four follow
    // WriteTileRecord by themselves when it changes; the others are put together here by hand and
    // must be kept in step with the reader.
    const std::pair<const char*, Bytes> seeds[] = {
        {"new_tile", WrittenTiles([](TWinControl&, TSpielstein&) {})},
        {"dealt_tile", WrittenTiles(Deal)},
        {"deal_of_twenty", WrittenTiles(Deal, 20)},
        {"every_property", WrittenTiles(Everything)},
        {"named_tile", Record(Short("Left") + Bytes{2, 1}, "Lettrino1")},
        {"prefix", Raw("TPF0") + Bytes{0xF2, 3, 1, 0} + Short("TButton") + Short("") + Short("Top") + Bytes{4, 1, 2, 3, 4} + Bytes{0, 0}},
        {"reader_forms",
         Record(Short("enabled") + Bytes{7} + Short("False") + Short("Action") + Bytes{13} + Short("PopupMenu") + Bytes{7}
             + Short("Menue1") + Short("OnMouseDown") + Bytes{13} + Short("Cursor") + Bytes{7} + Short("crSize")
             + Short("Font.Size") + Bytes{2, 12} + Short("Caption") + Bytes{12, 1, 0, 0, 0, 'Z'} + Short("IsControl")
             + Bytes{8} + Short("Name") + Bytes{6} + Short("Stein2") + Short("TabOrder") + Bytes{3, 0, 1})},
        {"unknown_nested",
         Record(Short("Farbe") + Bytes{1, 2, 5, 14, 1, 0, 2, 3, 1} + Short("A") + Bytes{1, 6, 1, 'x', 0, 0, 0, 0, 0})},
        {"unknown_every_type",
         Record(Short("X.Y") + Bytes{5, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x3F} + Short("Wide") + Bytes{18, 1, 0, 0, 0, 'a', 0}
             + Short("Blob") + Bytes{10, 2, 0, 0, 0, 1, 2} + Short("Mitglieder") + Bytes{11} + Short("eins") + Bytes{0})},
        {"child", Raw("TPF0") + Short("TSpielstein") + Short("") + Bytes{0} + Short("TButton") + Short("") + Bytes{0, 0, 0}},
    };
    // Stops at the first file that cannot be written; those before it stay in the folder.
    for (const auto& [name, bytes] : seeds) {
        if (!WriteFile(folder + "/" + name, bytes)) {
            std::fprintf(stderr, "cannot write %s/%s\n", folder.c_str(), name);
            return 1;
        }
    }
    return 0;
}
