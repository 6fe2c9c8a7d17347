// Records that cannot be read: every failure with its class and text, records cut short at
// every byte, hostile lengths and nesting, and the round trip of a tile with every property.

#include "TileRecordSupport.h"

using namespace record;

namespace {

// Feeds hand-built tile records to ReadTileRecord and pins down, for each kind of damage, the
// exception class, the text and often the stream position afterwards. Record bytes are assembled
// from small helpers, ReadFailure turns the outcome of a read into a comparable Failure, and
// NewTile supplies the tile to read into. Tiles made by NewTile within a test share one space of
// names, so a name used twice fails as a duplicate. The last test goes the other way: it writes a
// fully changed tile, reads it into another form and compares the bytes.
class TileRecordFailureTest : public TileRecordTest {};

// One row of the table: the bytes to read and the exact failure they must bring.
struct FailingRecord {
    // Only labels a mismatch in the test output; it plays no part in the comparison.
    const char* what;
    Bytes bytes;
    // Class and text are compared together, so the right text under another exception class still
    // fails the test.
    Failure failure;
};

// Values are little-endian behind a type byte, and several rows sit just past a limit: cursor 04
// 00 80 00 00 is 32768, one more than a signed 16-bit value holds; charset 03 00 01 is 256;
// constraint 02 FF is -1; tab place 02 FE is -2. Failures inside a property are framed with its
// path, while those in the head, in a component name or in a child record stand bare. Give a new
// row a component name of its own, since a repeated one would fail as a duplicate.
const FailingRecord FailingRecords[] = {
    {"signature", Raw("TPF1") + Short("TSpielstein") + Short("") + Tail(), {"EReadError", "Ungültiges Stream-Format"}},
    {"signature of another format", Raw("PK\x03\x04") + Repeat(0, 30), {"EReadError", "Ungültiges Stream-Format"}},
    {"prefix integer as a string", Raw("TPF0") + Hex("F2 06 01 41") + Short("TSpielstein") + Short("") + Tail(),
     {"EReadError", "Ungültiger Wert der Eigenschaft"}},
    {"prefix integer as int64", Raw("TPF0") + Hex("F2 13") + Repeat(0, 8) + Short("TSpielstein") + Short("") + Tail(),
     {"EReadError", "Ungültiger Wert der Eigenschaft"}},
    {"name with a digit first", Record({}, "1Stein"), {"EComponentError", "''1Stein'' ist kein gültiger Komponentenname"}},
    {"name with a blank", Record({}, "Stein 1"), {"EComponentError", "''Stein 1'' ist kein gültiger Komponentenname"}},
    {"path naming no property", Record(Short("Farbe") + Hex("02 01")), Framed("Farbe", "Eigenschaft existiert nicht")},
    {"path in Windows-1252", Record(Short("F\xE4rbe") + Hex("02 01")), Framed("Färbe", "Eigenschaft existiert nicht")},
    {"path naming no sub-property", Record(Short("Font.Farbe") + Hex("02 01")), Framed("Font.Farbe", "Eigenschaft existiert nicht")},
    {"path through no property", Record(Short("Farbe.Name") + Hex("02 01")), Framed("Farbe.Name", "Eigenschaft existiert nicht")},
    {"IsControl of the font", Record(Short("Font.IsControl") + Hex("09")), Framed("Font.IsControl", "Eigenschaft existiert nicht")},
    {"empty part", Record(Short("Font.") + Hex("02 01")), Framed("Font.", "Eigenschaft existiert nicht")},
    {"path behind Caption", Record(Short("Caption.Farbe") + Hex("06 01 41")), Framed("Caption.Farbe", "Ungültiger Pfad für Eigenschaft")},
    {"path behind a sub-property", Record(Short("Font.Name.Laenge") + Hex("02 01")),
     Framed("Font.Name.Laenge", "Ungültiger Pfad für Eigenschaft")},
    {"Caption as int8", Record(Short("Caption") + Hex("02 41")), Framed("Caption", "Ungültiger Wert der Eigenschaft")},
    {"Left as a string", Record(Short("Left") + Hex("06 02 33 30")), Framed("Left", "Ungültiger Wert der Eigenschaft")},
    {"Left as int64", Record(Short("Left") + Hex("13") + Repeat(0, 8)), Framed("Left", "Ungültiger Wert der Eigenschaft")},
    {"Left as end of list", Record(Short("Left") + Hex("00")), Framed("Left", "Ungültiger Wert der Eigenschaft")},
    {"Left as an undefined type", Record(Short("Left") + Hex("14 00")), Framed("Left", "Ungültiger Wert der Eigenschaft")},
    {"Enabled as int8", Record(Short("Enabled") + Hex("02 00")), Framed("Enabled", "Ungültiger Wert der Eigenschaft")},
    {"Enabled as an unknown word", Record(Short("Enabled") + Hex("07") + Short("Ja")), Framed("Enabled", "Ungültiger Wert der Eigenschaft")},
    {"unknown cursor name", Record(Short("Cursor") + Hex("07") + Short("crFinger")), Framed("Cursor", "Ungültiger Wert der Eigenschaft")},
    {"cursor beyond 16 bits", Record(Short("Cursor") + Hex("04 00 80 00 00")), Framed("Cursor", "Ungültiger Wert der Eigenschaft")},
    {"cursor as a string", Record(Short("Cursor") + Hex("06") + Short("crDrag")), Framed("Cursor", "Ungültiger Wert der Eigenschaft")},
    {"BiDiMode as int8", Record(Short("BiDiMode") + Hex("02 01")), Framed("BiDiMode", "Ungültiger Wert der Eigenschaft")},
    {"DragMode name of DragKind", Record(Short("DragMode") + Hex("07") + Short("dkDock")), Framed("DragMode", "Ungültiger Wert der Eigenschaft")},
    {"unknown set member", Record(Short("Anchors") + Hex("0B") + Short("akLeft") + Short("akMitte") + Hex("00")),
     Framed("Anchors", "Ungültiger Wert der Eigenschaft")},
    {"set as a list", Record(Short("Anchors") + Hex("01 00")), Framed("Anchors", "Ungültiger Wert der Eigenschaft")},
    {"event bound to a method name", Record(Short("OnMouseDown") + Hex("07") + Short("SpielsteinMouseDown")),
     Framed("OnMouseDown", "Ungültiger Wert der Eigenschaft")},
    {"Action as a string", Record(Short("Action") + Hex("06 01 41")), Framed("Action", "Ungültiger Wert der Eigenschaft")},
    {"Font as a whole", Record(Short("Font") + Hex("0D")), Framed("Font", "Ungültiger Wert der Eigenschaft")},
    {"Constraints as a whole", Record(Short("Constraints") + Hex("01 00")), Framed("Constraints", "Ungültiger Wert der Eigenschaft")},
    {"collection for Caption", Record(Short("Caption") + Hex("0E 00")), Framed("Caption", "Ungültiger Wert der Eigenschaft")},
    {"negative constraint", Record(Short("Constraints.MinWidth") + Hex("02 FF")), Framed("Constraints.MinWidth", "Ungültiger Wert der Eigenschaft")},
    {"charset beyond a byte", Record(Short("Font.Charset") + Hex("03 00 01")), Framed("Font.Charset", "Ungültiger Wert der Eigenschaft")},
    {"unknown colour name", Record(Short("Font.Color") + Hex("07") + Short("clRosa")), Framed("Font.Color", "Ungültiger Wert der Eigenschaft")},
    {"font size too large for a height", Record(Short("Font.Size") + Hex("04 00 00 00 60")), Framed("Font.Size", "Ungültiger Wert der Eigenschaft")},
    {"tab place below -1", Record(Short("TabOrder") + Hex("02 FE")), Framed("TabOrder", "Ungültiger Wert der Eigenschaft")},
    {"Name property not an identifier", Record(Short("Name") + Hex("06") + Short("9x")),
     Framed("Name", "''9x'' ist kein gültiger Komponentenname")},
    {"failure after the name carries it", Record(Short("Farbe") + Hex("02 01"), "Stein1"),
     Framed("Farbe", "Eigenschaft existiert nicht", "Stein1")},
    {"failure after a Name property carries it", Record(Short("Name") + Hex("06") + Short("Stein2") + Short("Left") + Hex("06 00")),
     Framed("Left", "Ungültiger Wert der Eigenschaft", "Stein2")},
    {"child record", Head() + Hex("00") + Short("TButton") + Short("Knopf") + Tail() + Hex("00"),
     {"EClassNotFound", "Klasse TButton nicht gefunden"}},
    {"child record with a prefix", Head() + Hex("00 F2 02 03") + Short("TComponent") + Short("") + Tail() + Hex("00"),
     {"EClassNotFound", "Klasse TComponent nicht gefunden"}},
    {"child menu item", Head() + Hex("00 F1") + Short("TMenuItem") + Short("") + Tail() + Hex("00"),
     {"EClassNotFound", "Klasse TMenuItem nicht gefunden"}},
};

TEST_F(TileRecordFailureTest, EachFailureHasItsClassAndText)
{
    for (const FailingRecord& c : FailingRecords) {
        // Each case gets its own tile, because a failed read leaves its tile half filled and still
        // loading.
        EXPECT_EQ(ReadFailure(c.bytes, NewTile()), c.failure) << c.what;
    }
}

TEST_F(TileRecordFailureTest, SecondTileWithTheSameNameIsRefused)
{
    // Both records lie in one stream, so the second read begins where the first ended. The names
    // differ only in case, which shows that the comparison ignores case; the message quotes the
    // newcomer's spelling.
    TMemoryStream stream(Record({}, "Stein1") + Record({}, "STEIN1"));
    ReadTileRecord(stream, NewTile());
    EXPECT_EQ(ReadFailure(stream, NewTile()), Failure("EComponentError", "Eine Komponente mit der Bezeichnung STEIN1 existiert bereits"));

    // A name that a window bears becomes name_1, and that too must be free among the tiles.
    TMemoryStream again(Record({}, "Lettrino1") + Record({}, "Lettrino1"));
    // This read succeeds and takes Lettrino1_1. The next record is renamed to the same thing and
    // is refused, rather than being given a further suffix.
    ReadTileRecord(again, NewTile());
    EXPECT_EQ(ReadFailure(again, NewTile()),
        Failure("EComponentError", "Eine Komponente mit der Bezeichnung Lettrino1_1 existiert bereits"));
}

TEST_F(TileRecordFailureTest, FailedTileKeepsWhatWasReadAndStaysLoading)
{
    TSpielstein& tile = NewTile();
    // Caption "B" and Left 5 are good values; Top then gets 09, a Boolean, and fails. The order
    // matters: properties take effect one by one as they are read, and nothing is rolled back, so
    // the two before the failure must still be set.
    ASSERT_TRUE(ReadFailure(Record(Short("Caption") + Hex("06 01 42") + Short("Left") + Hex("02 05") + Short("Top") + Hex("09")), tile));
    EXPECT_EQ(tile.Caption(), "B");
    EXPECT_EQ(tile.Left(), 5);
    EXPECT_TRUE(tile.Loading());
}

// A record cut off at any byte fails: in the head and between properties with the read failure,
// within a value with the read failure framed by that property.
TEST_F(TileRecordFailureTest, RecordCutAtAnyByteFails)
{
    // A half-open range of offsets in the record, used to tell a cut inside a value from one
    // outside it.
    struct Value {
        const char* path;
        std::size_t begin, end; // the value's bytes, type byte first
    };
    // The head takes 17 bytes: 4 for the signature, 12 for the class name with its length, 1 for
    // the empty name. "Left" with its length takes 5 more, so its value begins at 22 and, as an
    // int8 with its type byte, ends before 24. The other offsets follow in the same way and must
    // be recomputed if FirstTileOfDeal changes.
    const Value values[] = {{"Left", 22, 24}, {"Top", 28, 30}, {"Width", 36, 38}, {"Height", 45, 47}, {"Caption", 55, 58}, {"TabOrder", 67, 69}};
    // Starts at 0, so an empty stream counts as a cut record too, and stops one byte short of the
    // whole record, which would load.
    for (std::size_t cut = 0; cut < FirstTileOfDeal.size(); ++cut) {
        Failure expected{"EReadError", "Stream-Read-Fehler"};
        // A cut at 22 has the name Left but no type byte, and a cut at 23 lacks the payload; both
        // are framed by Left. At 24 the value is complete and the next property name is missing,
        // so the bare read failure is expected.
        for (const Value& v : values)
            if (cut >= v.begin && cut < v.end)
                expected = Framed(v.path, "Stream-Read-Fehler");
        TMemoryStream stream(Bytes(FirstTileOfDeal.begin(), FirstTileOfDeal.begin() + cut));
        EXPECT_EQ(ReadFailure(stream, NewTile()), expected) << "cut at " << cut;
        // Even a failed read must not move the position past the end of the stream.
        EXPECT_LE(stream.Position(), static_cast<std::int64_t>(cut));
    }
}

TEST_F(TileRecordFailureTest, LengthBeyondTheStreamFailsAtOnce)
{
    // A 4-byte length of 2 GiB in a file of about 100 bytes.
    const Bytes claims2GiB = Head() + Short("Caption") + Hex("0C 00 00 00 80") + Repeat('x', 60) + Tail();
    // The length bytes give 0x80000000, which is negative if taken as a signed 32-bit number, so
    // this also covers a length check that gets the sign wrong.
    EXPECT_EQ(ReadFailure(claims2GiB, NewTile()), Framed("Caption", "Stream-Read-Fehler"));
    const Bytes claims4GiB = Head() + Short("Farbe") + Hex("0A FF FF FF FF") + Repeat('x', 60) + Tail();
    // Farbe is unknown, so this length is met while skipping a value, not while reading one. Taken
    // as signed, FF FF FF FF would be -1 and a skip would step backwards.
    EXPECT_EQ(ReadFailure(claims4GiB, NewTile()), Framed("Farbe", "Stream-Read-Fehler"));
    const Bytes wide = Head() + Short("Farbe") + Hex("12 00 00 00 40") + Repeat('x', 60) + Tail();
    // Type 12 counts two-byte characters: 0x40000000 of them are 2147483648 bytes, one more than a
    // signed 32-bit number holds, so the doubling has to be done in a wider type.
    EXPECT_EQ(ReadFailure(wide, NewTile()), Framed("Farbe", "Stream-Read-Fehler"));
}

// An unknown property's value is skipped whole before the failure, whatever its type: the
// stream then stands right behind it.
TEST_F(TileRecordFailureTest, ValueOfAnUnknownPropertyIsSkippedWhole)
{
    // The long collection has three items: an empty one, one with the int8 index 7 and a property
    // Left, and one with the int32 index 9. An item's index is thus optional and may come in
    // different integer widths. The long list nests a second list that holds an empty set, so
    // three zero bytes in a row each close something different.
    const Bytes values[] = {
        Hex("00"), Hex("01 00"), Hex("01 02 05 06 01 41 01 0B 00 00 00"), Hex("02 01"), Hex("03 01 02"), Hex("04 01 02 03 04"),
        Hex("05") + Repeat(0x3F, 10), Hex("06 03 41 42 43"), Hex("07 02 63 6C"), Hex("08"), Hex("09"),
        Hex("0A 03 00 00 00 01 02 03"), Hex("0B 02 61 6B 01 78 00"), Hex("0C 02 00 00 00 41 42"), Hex("0D"),
        Hex("0E 00"), Hex("0E 01 00 02 07 01 04 4C 65 66 74 02 01 00 04 09 00 00 00 01 00 00"), Hex("0F 00 00 80 3F"),
        Hex("10") + Repeat(1, 8), Hex("11") + Repeat(2, 8), Hex("12 02 00 00 00 41 00 42 00"), Hex("13") + Repeat(3, 8),
    };
    for (const Bytes& value : values) {
        const Bytes head = Head() + Short("Farbe");
        // A valid Left follows the value. The failure text alone would not show a skip that
        // stopped too early or ran on into it; the position check does.
        TMemoryStream stream(head + value + Short("Left") + Hex("02 01") + Tail());
        EXPECT_EQ(ReadFailure(stream, NewTile()), Framed("Farbe", "Eigenschaft existiert nicht")) << ToHex(value);
        EXPECT_EQ(stream.Position(), static_cast<std::int64_t>(head.size() + value.size())) << ToHex(value);
    }
    // A type byte that is not defined cannot be skipped.
    EXPECT_EQ(ReadFailure(Record(Short("Farbe") + Hex("14 00")), NewTile()), Framed("Farbe", "Ungültiger Wert der Eigenschaft"));
    // Inside a collection, 06 is neither an index, nor the start of an item, nor the end.
    EXPECT_EQ(ReadFailure(Record(Short("Farbe") + Hex("0E 06 00")), NewTile()), Framed("Farbe", "Ungültiger Wert der Eigenschaft"));
    EXPECT_EQ(ReadFailure(Record(Short("Caption.Farbe") + Hex("01 01 01 00 00")), NewTile()),
        Framed("Caption.Farbe", "Ungültiger Pfad für Eigenschaft"));
}

TEST_F(TileRecordFailureTest, DeeplyNestedValuesAreSkippedWithoutExhaustingTheStack)
{
    // Deep enough that a skip calling itself once per level would be likely to overflow the stack;
    // the nesting has to be tracked without recursion.
    constexpr std::size_t depth = 1'000'000;
    const Bytes lists = Repeat(0x01, depth) + Repeat(0x00, depth);
    // Each level a collection whose one item holds a property "A" with the next level as value.
    Bytes collections;
    // Each level adds four bytes: the collection, the start of its item, and the name "A" with its
    // length. That makes 200,000 levels.
    for (std::size_t i = 0; i < depth / 5; ++i)
        collections.insert(collections.end(), {0x0E, 0x01, 0x01, 'A'});
    collections.insert(collections.end(), {0x02, 0x05});
    // Two end bytes per level, one for the item's properties and one for the collection, close
    // everything around the innermost int8 value.
    collections.resize(collections.size() + 2 * (depth / 5), 0x00);

    for (const Bytes* value : {&lists, static_cast<const Bytes*>(&collections)}) {
        const Bytes head = Head() + Short("Farbe");
        TMemoryStream stream(head + *value + Tail());
        EXPECT_EQ(ReadFailure(stream, NewTile()), Framed("Farbe", "Eigenschaft existiert nicht"));
        EXPECT_EQ(stream.Position(), static_cast<std::int64_t>(head.size() + value->size()));
        // Cut before its end, the same value fails with the read failure.
        TMemoryStream cut(Bytes(head.begin(), head.end()) + Bytes(value->begin(), value->end() - 1));
        // Only the outermost end byte is missing, so the whole depth is walked before the read
        // fails.
        EXPECT_EQ(ReadFailure(cut, NewTile()), Framed("Farbe", "Stream-Read-Fehler"));
    }
}

// A tile with every property changed reads back into a new tile that writes the same bytes.
TEST_F(TileRecordFailureTest, TileWithEveryPropertyChangedSurvivesTheRoundTrip)
{
    // Several values are picked to need a wider encoding: tab place 130 does not fit an int8, Top
    // 33000 does not fit an int16, and the hint of 400 characters is too long for a one-byte
    // length.
    TSpielstein& tile = TileAtTabPlace(130);
    tile.SetName("Stein9");
    tile.SetTag(-100000);
    tile.SetBounds(-40, 33000, 30, 31);
    tile.SetCursor(crSizeAll);
    tile.SetHint(std::string(400, 'h'));
    tile.SetHelpContext(7);
    tile.SetAnchors(akRight | akTop);
    tile.SetBiDiMode(TBiDiMode::bdRightToLeft);
    tile.SetCancel(true);
    tile.SetCaption("\xC4");
    tile.Constraints() = {1, 2, 3, 4};
    tile.SetDefault(true);
    tile.SetDragCursor(-1);
    tile.SetDragKind(TDragKind::dkDock);
    tile.SetDragMode(TDragMode::dmAutomatic);
    tile.SetEnabled(false);
    tile.Font().SetName("Arial");
    tile.Font().SetHeight(-20);
    tile.Font().SetCharset(ANSI_CHARSET);
    tile.Font().SetColor(0x00FF00);
    tile.Font().SetPitch(TFontPitch::fpVariable);
    tile.Font().SetStyle(fsItalic | fsUnderline);
    tile.SetModalResult(-3);
    tile.SetShowHint(true);
    tile.SetTabStop(false);
    tile.SetVisible(false);
    tile.SetIsControl(true);
    const Bytes written = Written(tile);

    // A second form keeps the names apart: on the first tile's own form, Stein9 would already be
    // taken. The form owns the copy and the buttons, so nothing is deleted by hand.
    TForm other(nullptr);
    TSpielstein& copy = *new TSpielstein(&other);
    TMemoryStream stream(written);
    ReadTileRecord(stream, copy);
    EXPECT_EQ(copy.Name(), "Stein9");
    EXPECT_EQ(copy.Font(), tile.Font());
    EXPECT_FALSE(copy.ParentFont());
    EXPECT_EQ(copy.Hint(), tile.Hint());
    copy.SetParent(&other); // its tab place, 0, differs: take it out of the comparison
    EXPECT_EQ(copy.TabOrder(), 0);
    // The copy holds place 0, so 130 buttons behind it make 130 the last valid place, and the copy
    // can move to where the original stood.
    for (int i = 0; i < 130; ++i)
        (new TButton(&other))->SetParent(&other);
    copy.SetTabOrder(130);
    // Compared as hex so that a mismatch can be read in the test output.
    EXPECT_EQ(ToHex(Written(copy)), ToHex(written));
}

} // namespace
