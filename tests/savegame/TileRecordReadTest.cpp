// Reading tile records into tiles: the worked records, every value form a property takes,
// names, the loading state, and where the stream stands afterwards.

#include "TileRecordSupport.h"

#include <functional>

using namespace record;

namespace {

// Feeds hand-built record bytes to ReadTileRecord and checks the tile and the stream position that
// come out. Read serves the tests that can start from a new tile: it makes the tile, reads the
// bytes and expects the stream to stand at its end, so those tests also check how long the reader
// takes a value to be. Tests that need a prepared tile, or several records in one stream, call
// ReadTileRecord themselves. The fixture's window owns the tiles from NewTile, so a reference
// stays good until the test ends unless the tile is deleted earlier.
class ReadTileRecordTest : public TileRecordTest {
protected:
    // Reads the record from a stream of its own and checks that all of it was consumed.
    TSpielstein& Read(const Bytes& bytes)
    {
        TSpielstein& tile = NewTile();
        TMemoryStream stream(bytes);
        // The reader hands back the very tile it was given, so addresses are compared and not
        // contents.
        EXPECT_EQ(&ReadTileRecord(stream, tile), &tile);
        // Bytes left over would mean that the reader stopped early, which the state of the tile
        // alone might not show.
        EXPECT_EQ(stream.Position(), static_cast<std::int64_t>(bytes.size()));
        return tile;
    }
};

TEST_F(ReadTileRecordTest, WorkedRecordsGiveBackTheirTiles)
{
    struct Case {
        const Bytes& bytes;
        const char* caption;
        int left, top, width, height;
    };
    // 600 is too large for one byte, so the second record holds it as 03 58 02 (0x0258) and is one
    // byte longer than the first. The third record has no caption at all, and the tile keeps its
    // empty one.
    const Case cases[] = {
        {FirstTileOfDeal, "A", 30, 30, 30, 30},
        {TwentiethTileOfDeal, "Q", 600, 30, 30, 30},
        {NewTileRecord, "", 0, 0, 75, 25},
    };
    for (const Case& c : cases) {
        TSpielstein& tile = Read(c.bytes);
        EXPECT_EQ(tile.Caption(), c.caption);
        EXPECT_EQ(tile.Left(), c.left);
        EXPECT_EQ(tile.Top(), c.top);
        EXPECT_EQ(tile.Width(), c.width);
        EXPECT_EQ(tile.Height(), c.height);
        EXPECT_EQ(tile.Name(), "");
        // The loading state has to be over by the time the reader returns.
        EXPECT_FALSE(tile.Loading());
        // These records contain no Font path, so the tile still takes its font from its parent.
        EXPECT_TRUE(tile.ParentFont());
    }
}

TEST_F(ReadTileRecordTest, TabOrderIsStoredWithoutMovingTheTile)
{
    TSpielstein& loaded = Read(FirstTileOfDeal);
    // The record holds place 5, but a tile without a parent has no tab order to stand in and
    // reports -1.
    EXPECT_EQ(loaded.TabOrder(), -1);

    // Read into a tile that already has a place, the record's place does not move it.
    TSpielstein& placed = TileAtTabPlace(3);
    // The record asks for place 2 while the tile stands at place 3 behind three buttons.
    TMemoryStream stream(Record(Short("TabOrder") + Hex("02 00")));
    ReadTileRecord(stream, placed);
    EXPECT_EQ(placed.TabOrder(), 3);

    // Given its parent later, the loaded tile joins the end of the tab order, not place 5.
    loaded.SetParent(window.get());
    // Three buttons and the placed tile fill places 0 to 3, so the next one to join gets 4.
    EXPECT_EQ(loaded.TabOrder(), 4);
}

TEST_F(ReadTileRecordTest, IntegersAreReadFromEveryFormWithTheirSign)
{
    struct Case {
        const char* bytes;
        int value;
    };
    // The first byte gives the form: 02 is followed by one byte, 03 by two and 04 by four, lowest
    // byte first and signed. So 03 7F FF is 0xFF7F, which is -129, and 03 80 00 is 0x0080, which
    // is 128. The smallest int is spelled as a subtraction because the literal 2147483648 does not
    // fit an int.
    const Case cases[] = {
        {"02 7F", 127}, {"03 80 00", 128}, {"02 80", -128}, {"03 7F FF", -129}, {"03 FF 7F", 32767},
        {"04 00 80 00 00", 32768}, {"03 00 80", -32768}, {"04 FF 7F FF FF", -32769},
        {"04 FF FF FF 7F", 2147483647}, {"04 00 00 00 80", -2147483647 - 1},
        // Wider forms than needed are read all the same.
        {"03 1E 00", 30}, {"04 1E 00 00 00", 30}, {"03 FF FF", -1}, {"04 FF FF FF FF", -1},
    };
    for (const Case& c : cases) {
        TSpielstein& tile = Read(Record(Short("Left") + Hex(c.bytes)));
        EXPECT_EQ(tile.Left(), c.value) << c.bytes;
    }
}

TEST_F(ReadTileRecordTest, TextsAreReadAsStringOrLongString)
{
    // 255 is the largest length that the single length byte of form 06 can give. One character
    // more needs form 0C, whose length takes four bytes, lowest first: 00 01 00 00 is 256. The
    // closing C4 byte shows that characters above 7F come through unchanged.
    const std::string text255(255, 'x');
    const std::string text256 = std::string(255, 'x') + "\xC4";
    EXPECT_EQ(Read(Record(Short("Caption") + Hex("06 FF") + Raw(text255))).Caption(), text255);
    EXPECT_EQ(Read(Record(Short("Caption") + Hex("0C 00 01 00 00") + Raw(text256))).Caption(), text256);
    // A long string need not be long: form 0C with length 1 is read as well.
    EXPECT_EQ(Read(Record(Short("Caption") + Hex("0C 01 00 00 00") + Raw("B"))).Caption(), "B");
    EXPECT_EQ(Read(Record(Short("Hint") + Hex("06 00"))).Hint(), "");
}

TEST_F(ReadTileRecordTest, PathsMatchWithoutRegardToCaseInAnyOrderAndTheLastValueWins)
{
    // Caption and Left occur twice, in different spellings. Left is first 1 and then 03 2C 01,
    // which is 0x012C or 300, and the later value has to stand.
    TSpielstein& tile = Read(Record(Short("CAPTION") + Hex("06") + Short("B") + Short("top") + Hex("02 07") + Short("lEfT")
        + Hex("02 01") + Short("font.name") + Hex("06") + Short("Arial") + Short("Left") + Hex("03 2C 01")
        + Short("Caption") + Hex("06") + Short("C")));
    EXPECT_EQ(tile.Caption(), "C");
    EXPECT_EQ(tile.Top(), 7);
    EXPECT_EQ(tile.Left(), 300);
    EXPECT_EQ(tile.Font().Name(), "Arial");
}

TEST_F(ReadTileRecordTest, EmptyPropertyListLeavesTheTileAsItWasMade)
{
    const Bytes empty = Record({});
    // Four bytes of signature, twelve for the class name with its length, one for the empty
    // component name and two for the tail make 19.
    ASSERT_EQ(empty.size(), 19u);
    TSpielstein& tile = Read(empty);
    // Writing the tile again compares the written properties in one go. Enabled and ParentFont are
    // checked apart, because a record leaves them out while they have their usual value.
    EXPECT_EQ(ToHex(Written(tile)), ToHex(NewTileRecord));
    EXPECT_TRUE(tile.ParentFont());
    EXPECT_TRUE(tile.Enabled());
}

TEST_F(ReadTileRecordTest, RecordOfAnotherClassIsReadIntoTheTile)
{
    // The class name in the record does not choose what is made: the tile exists already and just
    // takes the properties.
    TSpielstein& tile = Read(Raw("TPF0") + Short("TButton") + Short("") + Short("Caption") + Hex("06") + Short("K") + Tail());
    EXPECT_EQ(tile.Caption(), "K");
}

TEST_F(ReadTileRecordTest, PrefixIsReadAndNotUsed)
{
    // The prefix stands between the signature and the class name. F0, F1 and F4 stand alone, while
    // F2, F3, FE and FF bring an integer in one of the three forms. Were that integer not skipped,
    // its bytes would be taken for the class name and Left would not come out as 9.
    for (const char* prefix : {"F0", "F1", "F4", "F2 02 07", "F3 03 00 01", "FE 04 01 02 03 04", "FF 02 FF"}) {
        TSpielstein& tile = Read(Raw("TPF0") + Hex(prefix) + Short("TSpielstein") + Short("") + Short("Left") + Hex("02 09") + Tail());
        EXPECT_EQ(tile.Left(), 9) << prefix;
    }
}

// The stream stands on the first byte after a record, also when the reader read ahead, and
// also on a stream that hands out fewer bytes than asked.
TEST_F(ReadTileRecordTest, StreamStandsOnTheNextRecordAfterEachRecord)
{
    // 3000 is 0x0BB8, hence the length bytes B8 0B 00 00 in the next line.
    const std::string longHint(3000, 'h');
    const Bytes second = Record(Short("Hint") + Hex("0C B8 0B 00 00") + Raw(longHint));
    const Bytes file = FirstTileOfDeal + second + NewTileRecord;

    TMemoryStream memory(file);
    OneByteAtATime trickle(file);
    // Both pointers are cast to the base type because the list in braces needs one common element
    // type.
    for (TStream* stream : {static_cast<TStream*>(&memory), static_cast<TStream*>(&trickle)}) {
        ReadTileRecord(*stream, NewTile());
        // An assertion that ends the test, since the reads that follow make sense only from the
        // right position. 71 is the size of the first record, and the T found there begins the
        // signature of the second.
        ASSERT_EQ(stream->Position(), 71);
        EXPECT_EQ(file[71], 'T');
        TSpielstein& hinted = NewTile();
        ReadTileRecord(*stream, hinted);
        EXPECT_EQ(hinted.Hint(), longHint);
        ASSERT_EQ(stream->Position(), static_cast<std::int64_t>(71 + second.size()));
        TSpielstein& last = NewTile();
        ReadTileRecord(*stream, last);
        EXPECT_EQ(stream->Position(), stream->Size());
        EXPECT_EQ(last.Width(), 75);
    }
}

// Each row: a property and a value that it takes, and what the tile then holds.
struct Accepted {
    const char* path;
    // The type byte and what belongs to it, just as they follow the path in the record.
    Bytes value;
    // Rows that simply return true rely on the checks in Read: the value is accepted and consumed
    // to its last byte.
    std::function<bool(const TSpielstein&)> holds;
};

// Besides the integer and text forms, 07 brings a name, 0B a set of names closed by an empty one,
// 08 is false, 09 true and 0D nil. Names match in either case, and a name repeated in a set counts
// once. Some values show indirectly: a font size of 12 is held as height -16 (12 * 96 / 72),
// setting a part of the font turns ParentFont off, and TabOrder stays -1 because these tiles have
// no parent.
const Accepted AcceptedValues[] = {
    {"Tag", Hex("03 00 80"), [](auto& t) { return t.Tag() == -32768; }},
    {"Width", Hex("02 00"), [](auto& t) { return t.Width() == 0; }},
    {"Cursor", Hex("07") + Short("crSizeAll"), [](auto& t) { return t.Cursor() == -22; }},
    {"Cursor", Hex("07") + Short("CRSIZE"), [](auto& t) { return t.Cursor() == -22; }},
    {"Cursor", Hex("03 00 80"), [](auto& t) { return t.Cursor() == -32768; }},
    {"Cursor", Hex("04 FF 7F 00 00"), [](auto& t) { return t.Cursor() == 32767; }},
    {"DragCursor", Hex("07") + Short("crNoDrop"), [](auto& t) { return t.DragCursor() == crNoDrop; }},
    {"DragCursor", Hex("02 FF"), [](auto& t) { return t.DragCursor() == -1; }},
    {"Hint", Hex("06") + Short("Tipp"), [](auto& t) { return t.Hint() == "Tipp"; }},
    {"HelpContext", Hex("04 A0 86 01 00"), [](auto& t) { return t.HelpContext() == 100000; }},
    {"Action", Hex("0D"), [](auto&) { return true; }},
    {"Action", Hex("07") + Short("Aktion1"), [](auto&) { return true; }},
    {"PopupMenu", Hex("07") + Short("Menue"), [](auto&) { return true; }},
    {"Anchors", Hex("0B") + Short("akBottom") + Short("AKRIGHT") + Short("akBottom") + Hex("00"),
     [](auto& t) { return t.Anchors() == (akRight | akBottom); }},
    {"Anchors", Hex("0B 00"), [](auto& t) { return t.Anchors() == 0; }},
    {"BiDiMode", Hex("07") + Short("bdrighttoleftreadingonly"),
     [](auto& t) { return t.BiDiMode() == TBiDiMode::bdRightToLeftReadingOnly; }},
    {"Cancel", Hex("09"), [](auto& t) { return t.Cancel(); }},
    {"Default", Hex("07") + Short("tRuE"), [](auto& t) { return t.Default(); }},
    {"Enabled", Hex("08"), [](auto& t) { return !t.Enabled(); }},
    {"Enabled", Hex("07") + Short("FALSE"), [](auto& t) { return !t.Enabled(); }},
    {"Constraints.MaxHeight", Hex("04 FF FF FF 7F"), [](auto& t) { return t.Constraints().MaxHeight == 2147483647; }},
    {"constraints.minwidth", Hex("02 05"), [](auto& t) { return t.Constraints().MinWidth == 5; }},
    {"DragKind", Hex("07") + Short("dkDock"), [](auto& t) { return t.DragKind() == TDragKind::dkDock; }},
    {"DragMode", Hex("07") + Short("DMAUTOMATIC"), [](auto& t) { return t.DragMode() == TDragMode::dmAutomatic; }},
    {"ModalResult", Hex("02 06"), [](auto& t) { return t.ModalResult() == 6; }},
    {"ParentShowHint", Hex("08"), [](auto& t) { return !t.ParentShowHint(); }},
    {"ShowHint", Hex("09"), [](auto& t) { return t.ShowHint(); }},
    {"TabStop", Hex("08"), [](auto& t) { return !t.TabStop(); }},
    {"Visible", Hex("08"), [](auto& t) { return !t.Visible(); }},
    {"TabOrder", Hex("03 FF 7F"), [](auto& t) { return t.TabOrder() == -1; }},
    {"TabOrder", Hex("02 FF"), [](auto& t) { return t.TabOrder() == -1; }},
    {"Name", Hex("06") + Short("Stein7"), [](auto& t) { return t.Name() == "Stein7"; }},
    {"Name", Hex("0C 03 00 00 00") + Raw("S_1"), [](auto& t) { return t.Name() == "S_1"; }},
    {"Font.Charset", Hex("07") + Short("ansi_charset"), [](auto& t) { return t.Font().Charset() == ANSI_CHARSET && !t.ParentFont(); }},
    {"Font.Charset", Hex("03 FF 00"), [](auto& t) { return t.Font().Charset() == 255; }},
    {"Font.Color", Hex("07") + Short("clMenu"), [](auto& t) { return t.Font().Color() == clMenu; }},
    {"Font.Color", Hex("04 56 34 12 00"), [](auto& t) { return t.Font().Color() == 0x123456; }},
    {"Font.Height", Hex("02 F0"), [](auto& t) { return t.Font().Height() == -16 && !t.ParentFont(); }},
    {"Font.Size", Hex("02 0C"), [](auto& t) { return t.Font().Height() == -16 && !t.ParentFont(); }},
    {"Font.Pitch", Hex("07") + Short("fpVariable"), [](auto& t) { return t.Font().Pitch() == TFontPitch::fpVariable; }},
    {"Font.Style", Hex("0B") + Short("fsUnderline") + Short("fsBold") + Hex("00"),
     [](auto& t) { return t.Font().Style() == (fsBold | fsUnderline); }},
    // The font a tile already has, set again, still makes it the tile's own.
    {"Font.Name", Hex("06") + Short("MS Sans Serif"), [](auto& t) { return !t.ParentFont(); }},
    {"ParentFont", Hex("08"), [](auto& t) { return !t.ParentFont(); }},
    {"IsControl", Hex("09"), [](auto& t) { return t.IsControl(); }},
};

TEST_F(ReadTileRecordTest, EachPropertyTakesTheValueFormsItAccepts)
{
    for (const Accepted& c : AcceptedValues) {
        // Each row gets a tile of its own, so no value is left over from the row before.
        TSpielstein& tile = Read(Record(Short(c.path) + c.value));
        EXPECT_TRUE(c.holds(tile)) << c.path << " " << ToHex(c.value);
    }
}

TEST_F(ReadTileRecordTest, NilRemovesAnEventHandler)
{
    const char* events[] = {"OnClick", "OnContextPopup", "OnDragDrop", "OnDragOver", "OnEndDock", "OnEndDrag", "OnEnter",
        "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnMouseDown", "OnMouseMove", "OnMouseUp", "OnStartDock", "OnStartDrag"};
    Bytes properties;
    for (const char* event : events)
        properties = properties + Short(event) + Hex("0D");
    TSpielstein& tile = NewTile();
    // Handlers are set before the reading; on a new tile the check at the end would prove nothing.
    // Thirteen of the sixteen events share this type and can be filled in a loop, while the three
    // mouse events take other arguments.
    const TNotifyEvent notify = [](TObject*) {};
    for (TNotifyEvent* e : {&tile.OnClick, &tile.OnContextPopup, &tile.OnDragDrop, &tile.OnDragOver, &tile.OnEndDock,
             &tile.OnEndDrag, &tile.OnEnter, &tile.OnExit, &tile.OnKeyDown, &tile.OnKeyPress, &tile.OnKeyUp,
             &tile.OnStartDock, &tile.OnStartDrag})
        *e = notify;
    tile.OnMouseDown = tile.OnMouseUp = [](TObject*, TMouseButton, TShiftState, int, int) {};
    tile.OnMouseMove = [](TObject*, TShiftState, int, int) {};

    TMemoryStream stream(Record(properties));
    ReadTileRecord(stream, tile);
    // An empty handler counts as false, so a single one left in place makes the whole expression
    // true.
    EXPECT_FALSE(tile.OnClick || tile.OnContextPopup || tile.OnDragDrop || tile.OnDragOver || tile.OnEndDock
        || tile.OnEndDrag || tile.OnEnter || tile.OnExit || tile.OnKeyDown || tile.OnKeyPress || tile.OnKeyUp
        || tile.OnMouseDown || tile.OnMouseMove || tile.OnMouseUp || tile.OnStartDock || tile.OnStartDrag);
}

// IsControl takes one byte: true sets it, and any other byte clears it and is all of the value,
// so the record goes on right behind it.
TEST_F(ReadTileRecordTest, IsControlTakesOneByteWhateverItIs)
{
    // 09, the value for true, is left out. 02 and 06 matter most: elsewhere they announce an
    // integer or a text, and a reader that went on to fetch one would swallow the start of the
    // Left property.
    for (std::uint8_t byte : {0x08, 0x02, 0x06, 0x00, 0xFF}) {
        TSpielstein& tile = NewTile();
        // Set beforehand, so that the clearing can be seen.
        tile.SetIsControl(true);
        TMemoryStream stream(Record(Short("IsControl") + Bytes{byte} + Short("Left") + Hex("02 07")));
        ReadTileRecord(stream, tile);
        EXPECT_FALSE(tile.IsControl()) << int(byte);
        EXPECT_EQ(tile.Left(), 7) << int(byte);
    }
}

TEST_F(ReadTileRecordTest, ComponentNameIsGivenToTheTileWithoutTouchingItsCaption)
{
    TSpielstein& tile = NewTile();
    tile.SetName("Alt");
    // Caption and name are equal here, the case in which a caption that followed its name would
    // change along with it.
    tile.SetCaption("Alt");
    TMemoryStream stream(Record({}, "Neu"));
    ReadTileRecord(stream, tile);
    EXPECT_EQ(tile.Name(), "Neu");
    EXPECT_EQ(tile.Caption(), "Alt");
}

TEST_F(ReadTileRecordTest, NameOfATopLevelWindowGetsANumberAppended)
{
    // Each tile goes again, so that the next may take the same name.
    const auto nameRead = [this](const char* name) {
        std::unique_ptr<TSpielstein> tile(&Read(Record({}, name)));
        return tile->Name();
    };
    // The fixture's window already has this name. The comparison ignores case, but the spelling
    // from the record is kept, and a name that merely begins like the window's stays as it is.
    EXPECT_EQ(nameRead("Lettrino1"), "Lettrino1_1");
    EXPECT_EQ(nameRead("LETTRINO1"), "LETTRINO1_1");
    EXPECT_EQ(nameRead("Lettrino1_1x"), "Lettrino1_1x");

    // With more windows among the owners, the first free number wins.
    auto* fenster = new TForm(window.get());
    fenster->SetName("Fenster");
    auto* fenster1 = new TForm(fenster);
    fenster1->SetName("fenster_1");
    auto* fenster3 = new TForm(fenster1);
    fenster3->SetName("Fenster_3");
    // The chain of owners runs over Fenster_3, fenster_1 and Fenster up to Lettrino1. Fenster is
    // taken, and so is number 1 despite its small letter, which leaves 2. That 3 is taken too
    // shows that the search does not go on from the highest number.
    TSpielstein tile(fenster3);
    TMemoryStream stream(Record({}, "Fenster"));
    ReadTileRecord(stream, tile);
    EXPECT_EQ(tile.Name(), "Fenster_2");
}

TEST_F(ReadTileRecordTest, TopLevelWindowsAreTheParentlessWindowsAmongTheOwners)
{
    TComponent application(nullptr);
    TForm* form = new TForm(&application);
    TSpielstein* tile = new TSpielstein(form);
    // The application is an owner but no window, so it is missing from the list, as is the tile
    // itself.
    EXPECT_EQ(TopLevelWindowsAmongOwners(*tile), std::vector<const TComponent*>{form});
    TComponent loose(nullptr);
    EXPECT_TRUE(TopLevelWindowsAmongOwners(TSpielstein(&loose)).empty());
    // Without an owner there is nothing to walk through, and the result is empty.
    EXPECT_TRUE(TopLevelWindowsAmongOwners(TSpielstein(nullptr)).empty());
}

} // namespace
