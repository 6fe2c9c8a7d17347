// Writing tile records: the bytes of the worked records, the integer and text forms, which
// properties a tile writes under which conditions, and a stream that takes too few bytes.

#include "TileRecordSupport.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace record;

namespace {

// The properties of a new tile as written: what every record below starts its list with.
const Bytes NewTileBounds = Short("Left") + Hex("02 00") + Short("Top") + Hex("02 00") + Short("Width")
    + Hex("02 4B") + Short("Height") + Hex("02 19");

// Sets up tiles, writes them with WriteTileRecord and compares the bytes with records pieced
// together by hand. Tiles start out new, so an expected record is mostly the head, NewTileBounds
// and the tail, with the bytes of the changed property put in at their place. Comparing whole
// records also catches a property that is written although its condition does not hold. The last
// tests turn to the stream: where its bytes come from, and what remains in it when it takes too
// few.
class WriteTileRecordTest : public TileRecordTest {};

TEST_F(WriteTileRecordTest, WorkedRecordsComeOutByteForByte)
{
    TSpielstein& fresh = NewTile();
    // The four bounds are written even at their initial values, whereas an empty caption and the
    // tab order of a tile without a parent are left out.
    EXPECT_EQ(ToHex(Written(fresh)), ToHex(NewTileRecord));
    EXPECT_EQ(NewTileRecord.size(), 49u);

    TSpielstein& first = TileAtTabPlace(5);
    first.SetCaption("A");
    first.SetBounds(30, 30, 30, 30);
    EXPECT_EQ(ToHex(Written(first)), ToHex(FirstTileOfDeal));
    EXPECT_EQ(FirstTileOfDeal.size(), 71u);

    // 18 more buttons and the first tile make 24 places before the twentieth tile.
    TSpielstein& twentieth = TileAtTabPlace(18);
    twentieth.SetCaption("Q");
    twentieth.SetBounds(600, 30, 30, 30);
    // The tab place is part of the record, so a wrong one would make the byte comparison below
    // fail for a reason that is hard to see.
    ASSERT_EQ(twentieth.TabOrder(), 24);
    EXPECT_EQ(ToHex(Written(twentieth)), ToHex(TwentiethTileOfDeal));
    // One byte more than the first tile: Left is 600 and needs form 03 with two bytes, where 30
    // fits into form 02 with one.
    EXPECT_EQ(TwentiethTileOfDeal.size(), 72u);
}

TEST_F(WriteTileRecordTest, RecordsWrittenOneAfterAnotherLieBackToBack)
{
    TSpielstein& tile = NewTile();
    TMemoryStream stream;
    // The stream is still empty, so the first write fills the three bytes before it with zeros.
    // Two records of 49 bytes then end at position 101.
    stream.SetPosition(3); // records begin wherever the stream stands
    WriteTileRecord(stream, tile);
    WriteTileRecord(stream, tile);
    EXPECT_EQ(stream.Position(), 3 + 2 * 49);
    EXPECT_EQ(ToHex(stream.Bytes()), ToHex(Repeat(0, 3) + NewTileRecord + NewTileRecord));
}

struct IntegerForm {
    int value;
    const char* bytes;
};
// The values lie on both sides of each limit. 128 has to go into two bytes, since 80 alone would
// be read back as -128. On the negative side, -128 still fits into one byte and -129 does not.
const IntegerForm IntegerEdges[] = {
    {0, "02 00"},
    {127, "02 7F"},
    {128, "03 80 00"},
    {-128, "02 80"},
    {-129, "03 7F FF"},
    {32767, "03 FF 7F"},
    {32768, "04 00 80 00 00"},
    {-32768, "03 00 80"},
    {-32769, "04 FF 7F FF FF"},
    {2147483647, "04 FF FF FF 7F"},
    {-2147483647 - 1, "04 00 00 00 80"},
};

TEST_F(WriteTileRecordTest, IntegersTakeTheSmallestOfTheThreeForms)
{
    for (const IntegerForm& edge : IntegerEdges) {
        TSpielstein& tile = NewTile();
        tile.SetLeft(edge.value);
        // The list is spelled out here because NewTileBounds has a Left of 0 built in.
        const Bytes expected = Head() + Short("Left") + Hex(edge.bytes) + Short("Top") + Hex("02 00")
            + Short("Width") + Hex("02 4B") + Short("Height") + Hex("02 19") + Tail();
        EXPECT_EQ(ToHex(Written(tile)), ToHex(expected)) << "Left " << edge.value;
    }
}

TEST_F(WriteTileRecordTest, TextsUpTo255BytesAreStringsLongerOnesLongStrings)
{
    // The length byte FF of form 06 covers 255 characters. The 256th forces form 0C with its four
    // length bytes, 00 01 00 00.
    const std::string text255(255, 'x');
    const std::string text256 = std::string(255, 'x') + "\xC4"; // Windows-1252 bytes as they are
    TSpielstein& tile = NewTile();

    tile.SetCaption(text255);
    EXPECT_EQ(ToHex(Written(tile)), ToHex(Head() + NewTileBounds + Short("Caption") + Hex("06 FF") + Raw(text255) + Tail()));

    tile.SetCaption(text256);
    EXPECT_EQ(ToHex(Written(tile)),
        ToHex(Head() + NewTileBounds + Short("Caption") + Hex("0C 00 01 00 00") + Raw(text256) + Tail()));
}

TEST_F(WriteTileRecordTest, NamesLongerThanAShortStringAreCutTo255Bytes)
{
    TSpielstein& tile = NewTile();
    // 300 characters, more than the one length byte of a name can count. The writer cuts the name
    // instead of failing, so the S and 254 of the x remain. The expected record has no Caption
    // either: naming a tile does not give it one.
    const std::string longName = "S" + std::string(299, 'x');
    tile.SetName(longName);
    EXPECT_EQ(ToHex(Written(tile)), ToHex(Head(longName.substr(0, 255)) + NewTileBounds + Tail()));
}

// What a changed property adds to the record of a new tile, at its place in the order.
struct WrittenProperty {
    // Printed when a row fails, since the rows share one check.
    const char* what;
    // Applied to a new tile that has no parent, so no TabOrder turns up in these records.
    std::function<void(TSpielstein&)> change;
    Bytes before; // properties that come before Left
    Bytes after; // properties that come after Height
};

// Font.Style is missing because the rows that use this add it themselves. F5 is the height -11.
// Font.Pitch does not appear as long as it has its initial value, whereas the charset and the
// colour are written with theirs.
const Bytes FontOfNewTile = Short("Font.Charset") + Hex("07") + Short("DEFAULT_CHARSET") + Short("Font.Color") + Hex("07")
    + Short("clWindowText") + Short("Font.Height") + Hex("02 F5") + Short("Font.Name") + Hex("06") + Short("MS Sans Serif");

// Some properties are written in pairs: switching off ParentBiDiMode or ParentShowHint alone also
// brings out the value that is no longer inherited, even if it is the usual one. Where several
// names stand for one number, as with cursor -22, the first in the table is taken, and a number
// without a name is written as an integer. 40000 is 0x9C40 and beyond the signed two-byte range,
// hence the four bytes 40 9C 00 00.
const WrittenProperty WrittenProperties[] = {
    {"Tag", [](TSpielstein& t) { t.SetTag(-7); }, Short("Tag") + Hex("02 F9"), {}},
    {"Cursor by name", [](TSpielstein& t) { t.SetCursor(crHandPoint); }, {}, Short("Cursor") + Hex("07") + Short("crHandPoint")},
    {"Cursor -22 by its first name", [](TSpielstein& t) { t.SetCursor(crSize); }, {}, Short("Cursor") + Hex("07") + Short("crSizeAll")},
    {"Cursor without a name", [](TSpielstein& t) { t.SetCursor(-5); }, {}, Short("Cursor") + Hex("02 FB")},
    {"positive Cursor", [](TSpielstein& t) { t.SetCursor(300); }, {}, Short("Cursor") + Hex("03 2C 01")},
    {"Hint", [](TSpielstein& t) { t.SetHint("Tipp"); }, {}, Short("Hint") + Hex("06") + Short("Tipp")},
    {"HelpContext", [](TSpielstein& t) { t.SetHelpContext(1000); }, {}, Short("HelpContext") + Hex("03 E8 03")},
    {"Anchors in table order", [](TSpielstein& t) { t.SetAnchors(akBottom | akLeft); }, {},
     Short("Anchors") + Hex("0B") + Short("akLeft") + Short("akBottom") + Hex("00")},
    {"empty Anchors", [](TSpielstein& t) { t.SetAnchors(0); }, {}, Short("Anchors") + Hex("0B 00")},
    {"BiDiMode", [](TSpielstein& t) { t.SetBiDiMode(TBiDiMode::bdRightToLeftNoAlign); }, {},
     Short("BiDiMode") + Hex("07") + Short("bdRightToLeftNoAlign") + Short("ParentBiDiMode") + Hex("08")},
    {"ParentBiDiMode off alone", [](TSpielstein& t) { t.SetParentBiDiMode(false); }, {},
     Short("BiDiMode") + Hex("07") + Short("bdLeftToRight") + Short("ParentBiDiMode") + Hex("08")},
    {"Cancel and Default", [](TSpielstein& t) { t.SetCancel(true); t.SetDefault(true); }, {},
     Short("Cancel") + Hex("09") + Short("Default") + Hex("09")},
    {"Constraints in their order", [](TSpielstein& t) { t.Constraints().MinWidth = 5; t.Constraints().MaxHeight = 40000; }, {},
     Short("Constraints.MaxHeight") + Hex("04 40 9C 00 00") + Short("Constraints.MinWidth") + Hex("02 05")},
    {"DragCursor crDefault", [](TSpielstein& t) { t.SetDragCursor(crDefault); }, {}, Short("DragCursor") + Hex("07") + Short("crDefault")},
    {"DragKind and DragMode", [](TSpielstein& t) { t.SetDragKind(TDragKind::dkDock); t.SetDragMode(TDragMode::dmAutomatic); }, {},
     Short("DragKind") + Hex("07") + Short("dkDock") + Short("DragMode") + Hex("07") + Short("dmAutomatic")},
    {"Enabled, TabStop and Visible off", [](TSpielstein& t) { t.SetEnabled(false); t.SetTabStop(false); t.SetVisible(false); }, {},
     Short("Enabled") + Hex("08") + Short("TabStop") + Hex("08") + Short("Visible") + Hex("08")},
    {"own Font", [](TSpielstein& t) { t.SetParentFont(false); }, {}, FontOfNewTile + Short("Font.Style") + Hex("0B 00") + Short("ParentFont") + Hex("08")},
    {"Font parts without names", [](TSpielstein& t) {
         // 237 has no name here and is above 127, so it takes two bytes, ED 00. The colour
         // 0x123456 is stored lowest byte first as 56 34 12 00. ParentFont is not touched by hand,
         // yet the record ends with it switched off, because changing the font makes it the tile's
         // own.
         t.Font().SetCharset(237);
         t.Font().SetColor(0x123456);
         t.Font().SetPitch(TFontPitch::fpFixed);
         // An empty font name is left out of the record.
         t.Font().SetName("");
         // The set is written in the order of its table, fsBold first, however the flags were
         // combined.
         t.Font().SetStyle(fsStrikeOut | fsBold);
     }, {},
     Short("Font.Charset") + Hex("03 ED 00") + Short("Font.Color") + Hex("04 56 34 12 00") + Short("Font.Height") + Hex("02 F5")
         + Short("Font.Pitch") + Hex("07") + Short("fpFixed") + Short("Font.Style") + Hex("0B") + Short("fsBold") + Short("fsStrikeOut")
         + Hex("00") + Short("ParentFont") + Hex("08")},
    {"ModalResult", [](TSpielstein& t) { t.SetModalResult(2); }, {}, Short("ModalResult") + Hex("02 02")},
    {"ShowHint", [](TSpielstein& t) { t.SetShowHint(true); }, {}, Short("ParentShowHint") + Hex("08") + Short("ShowHint") + Hex("09")},
    {"ShowHint off but not inherited", [](TSpielstein& t) { t.SetParentShowHint(false); }, {},
     Short("ParentShowHint") + Hex("08") + Short("ShowHint") + Hex("08")},
    {"event handlers", [](TSpielstein& t) {
         // Handlers add nothing to the record, so both lists of expected bytes are empty.
         t.OnClick = [](TObject*) {};
         t.OnMouseDown = [](TObject*, TMouseButton, TShiftState, int, int) {};
         t.OnKeyUp = [](TObject*) {};
     }, {}, {}},
    {"IsControl", [](TSpielstein& t) { t.SetIsControl(true); }, {}, Short("IsControl") + Hex("09")},
    {"the whole order", [](TSpielstein& t) {
         // The properties are set in exactly the reverse of the order in which they are written,
         // so a record that followed the order of the calls would fail.
         t.SetIsControl(true);
         t.SetVisible(false);
         t.SetParentFont(false);
         t.SetCaption("Z");
         t.SetCursor(crCross);
         t.SetTag(1);
     }, Short("Tag") + Hex("02 01"),
     Short("Cursor") + Hex("07") + Short("crCross") + Short("Caption") + Hex("06") + Short("Z") + FontOfNewTile + Short("Font.Style")
         + Hex("0B 00") + Short("ParentFont") + Hex("08") + Short("Visible") + Hex("08") + Short("IsControl") + Hex("09")},
};

TEST_F(WriteTileRecordTest, PropertiesAreWrittenInTableOrderWhenTheirConditionHolds)
{
    for (const WrittenProperty& c : WrittenProperties) {
        TSpielstein& tile = NewTile();
        c.change(tile);
        // The record is put together around the bounds: Tag is the one property here that comes
        // before Left, the others follow Height.
        EXPECT_EQ(ToHex(Written(tile)), ToHex(Head() + c.before + NewTileBounds + c.after + Tail())) << c.what;
    }
}

TEST_F(WriteTileRecordTest, StreamThatTakesTooFewBytesFailsWithTheWriteFailure)
{
    TSpielstein& tile = TileAtTabPlace(5);
    tile.SetCaption("A");
    tile.SetBounds(30, 30, 30, 30);
    // The limits run from 0 to 70, so the stream gives out once at every byte of the record, be it
    // in the head, within a value or just before the last byte of the tail.
    for (std::size_t limit = 0; limit < FirstTileOfDeal.size(); ++limit) {
        TMemoryStream stream;
        stream.SetSizeLimit(static_cast<std::int64_t>(limit));
        EXPECT_EQ(FailureOf([&] { WriteTileRecord(stream, tile); }), Failure("EWriteError", "Stream-Write-Fehler"))
            << "with room for " << limit << " bytes";
        // What the stream took stays: the beginning of the record.
        EXPECT_EQ(ToHex(stream.Bytes()), ToHex(Bytes(FirstTileOfDeal.begin(), FirstTileOfDeal.begin() + limit)));
    }
    TMemoryStream exact;
    // Room for exactly the 71 bytes is enough; the writer needs no space beyond the record.
    exact.SetSizeLimit(71);
    EXPECT_NO_THROW(WriteTileRecord(exact, tile));
}

// Remembers where each write it took came from.
class WriteLog : public TMemoryStream {
public:
    struct Taken {
        // Kept for comparing addresses and not for reading, since the buffer may be gone after the
        // call.
        const void* from;
        std::int64_t count;
    };
    std::vector<Taken> writes;

    std::int64_t Write(const void* buffer, std::int64_t count) override
    {
        // Logged before the stream has its say, so the count is what was offered and not what was
        // taken.
        writes.push_back({buffer, count});
        return TMemoryStream::Write(buffer, count);
    }
};

TEST_F(WriteTileRecordTest, ALongCaptionGoesToTheStreamFromTheTileUncopiedBetweenTheRestOfTheRecord)
{
    // A caption of a gigabyte copied into the record, as the record grows past it, takes three
    // times its size more memory.
    TSpielstein& tile = NewTile();
    // 1 << 20 is 0x100000, which gives the length bytes 00 00 10 00 in the expected record.
    const std::string caption(1 << 20, 'W');
    tile.SetCaption(caption);
    const Bytes expected = Head() + NewTileBounds + Short("Caption") + Hex("0C 00 00 10 00") + Raw(caption) + Tail();

    WriteLog stream;
    WriteTileRecord(stream, tile);
    EXPECT_EQ(stream.Bytes(), expected);
    std::int64_t mostElsewhere = 0;
    bool captionWhole = false;
    for (const WriteLog::Taken& w : stream.writes) {
        // A write counts as the caption only if it starts at the tile's own text and covers the
        // whole of it. A copy has another address and a part has another count, so either would
        // end up in mostElsewhere.
        if (w.from == tile.Caption().data() && w.count == static_cast<std::int64_t>(caption.size()))
            captionWhole = true;
        else
            mostElsewhere = std::max(mostElsewhere, w.count);
    }
    EXPECT_TRUE(captionWhole);
    // The rest of the record comes to 62 bytes, so this leaves ample room, while a copy of the
    // caption written as a whole would exceed it by far.
    EXPECT_LT(mostElsewhere, 4096);

    // Cut within the caption: the failure of the write, and what the stream took stays.
    const std::size_t limit = expected.size() / 2;
    WriteLog cut;
    cut.SetSizeLimit(static_cast<std::int64_t>(limit));
    EXPECT_EQ(FailureOf([&] { WriteTileRecord(cut, tile); }), Failure("EWriteError", "Stream-Write-Fehler"));
    EXPECT_EQ(cut.Bytes(), Bytes(expected.begin(), expected.begin() + static_cast<std::ptrdiff_t>(limit)));
}

} // namespace
