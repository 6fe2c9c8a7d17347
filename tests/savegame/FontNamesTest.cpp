// Font colours and character sets by name, as programs of the same class library write them:
// read into the tile's font by their values, and written back by the same names.

#include "TileRecordSupport.h"

using namespace record;

namespace {

// Sends tile records with named font values through the reader, checks the numbers the font then
// holds, and compares what the writer makes of them with an expected record. WithFont and
// Identifier build the input as well as the expected bytes, so the two differ only where an alias
// or another spelling gives way to the first name. Names that do not fit the property must end the
// read with its error text.
class FontNamesTest : public TileRecordTest {};

// A new tile's properties with a font of its own in the given colour and character set, in the
// order the writer writes them.
Bytes WithFont(const Bytes& charset, const Bytes& color)
{
    // Both arguments bring their own type byte, so the caller decides the form of the value.
    // Everything else is fixed, since tests compare the whole record: the height 02 F5, for one,
    // is the one-byte integer -11.
    return Record(Short("Left") + Hex("02 00") + Short("Top") + Hex("02 00") + Short("Width") + Hex("02 4B")
        + Short("Height") + Hex("02 19") + Short("Font.Charset") + charset + Short("Font.Color") + color
        + Short("Font.Height") + Hex("02 F5") + Short("Font.Name") + Hex("06") + Short("MS Sans Serif")
        + Short("Font.Style") + Hex("0B 00") + Short("ParentFont") + Hex("08"));
}

// The type byte 07 marks a name, where 06 marks a string such as the font's. Short puts the length
// in front: clRed becomes 07 05 and its five letters.
Bytes Identifier(std::string_view name) { return Hex("07") + Short(name); }

TEST_F(FontNamesTest, ARecordWithNamedColourAndCharsetReadsAndWritesBackToTheSameBytes)
{
    const Bytes record = WithFont(Identifier("SYMBOL_CHARSET"), Identifier("clRed"));
    TSpielstein& tile = NewTile();
    ASSERT_EQ(ReadFailure(record, tile), std::nullopt);
    EXPECT_EQ(tile.Font().Color(), 0x0000FF);
    EXPECT_EQ(tile.Font().Charset(), 2);
    EXPECT_EQ(ToHex(Written(tile)), ToHex(record));
}

TEST_F(FontNamesTest, EachNameReadsAsItsValueAndTheValueIsWrittenByItsFirstName)
{
    struct Case {
        const char* read;
        std::int64_t value;
        const char* written;
    };
    // Red is the lowest byte, so clRed is 0x0000FF and clBlue 0xFF0000. Names match in any case.
    // clLtGray and clSilver share 0xC0C0C0, and the tile keeps only the number, so clSilver is
    // written for both.
    const Case colours[] = {
        {"clBlack", 0x000000, "clBlack"}, {"clMaroon", 0x000080, "clMaroon"}, {"clGreen", 0x008000, "clGreen"},
        {"clOlive", 0x008080, "clOlive"}, {"clNavy", 0x800000, "clNavy"}, {"clPurple", 0x800080, "clPurple"},
        {"clTeal", 0x808000, "clTeal"}, {"clGray", 0x808080, "clGray"}, {"clSilver", 0xC0C0C0, "clSilver"},
        {"clRed", 0x0000FF, "clRed"}, {"clLime", 0x00FF00, "clLime"}, {"clYellow", 0x00FFFF, "clYellow"},
        {"clBlue", 0xFF0000, "clBlue"}, {"clFuchsia", 0xFF00FF, "clFuchsia"}, {"clAqua", 0xFFFF00, "clAqua"},
        {"CLWHITE", 0xFFFFFF, "clWhite"}, {"clLtGray", 0xC0C0C0, "clSilver"}, {"cldkgray", 0x808080, "clGray"},
        {"clNone", 0x1FFFFFFF, "clNone"}, {"clDefault", 0x20000000, "clDefault"},
        {"clScrollBar", clSystemColor | 0, "clScrollBar"}, {"clMenu", clSystemColor | 4, "clMenu"},
        {"clWindowText", clSystemColor | 8, "clWindowText"}, {"clHighlight", clSystemColor | 13, "clHighlight"},
        {"clBtnFace", clSystemColor | 15, "clBtnFace"}, {"clInfoBk", clSystemColor | 24, "clInfoBk"},
    };
    const Case charsets[] = {
        {"ANSI_CHARSET", 0, "ANSI_CHARSET"}, {"DEFAULT_CHARSET", 1, "DEFAULT_CHARSET"},
        {"symbol_charset", 2, "SYMBOL_CHARSET"}, {"MAC_CHARSET", 77, "MAC_CHARSET"},
        {"SHIFTJIS_CHARSET", 128, "SHIFTJIS_CHARSET"}, {"HANGEUL_CHARSET", 129, "HANGEUL_CHARSET"},
        {"GB2312_CHARSET", 134, "GB2312_CHARSET"}, {"CHINESEBIG5_CHARSET", 136, "CHINESEBIG5_CHARSET"},
        {"GREEK_CHARSET", 161, "GREEK_CHARSET"}, {"TURKISH_CHARSET", 162, "TURKISH_CHARSET"},
        {"HEBREW_CHARSET", 177, "HEBREW_CHARSET"}, {"ARABIC_CHARSET", 178, "ARABIC_CHARSET"},
        {"BALTIC_CHARSET", 186, "BALTIC_CHARSET"}, {"RUSSIAN_CHARSET", 204, "RUSSIAN_CHARSET"},
        {"THAI_CHARSET", 222, "THAI_CHARSET"}, {"EASTEUROPE_CHARSET", 238, "EASTEUROPE_CHARSET"},
        {"OEM_CHARSET", 255, "OEM_CHARSET"},
    };
    // The character set stays the same here, so a difference in the bytes comes from the colour;
    // the next loop turns this round.
    for (const Case& c : colours) {
        SCOPED_TRACE(c.read);
        TSpielstein& tile = NewTile();
        ASSERT_EQ(ReadFailure(WithFont(Identifier("DEFAULT_CHARSET"), Identifier(c.read)), tile), std::nullopt);
        EXPECT_EQ(tile.Font().Color(), c.value);
        EXPECT_EQ(ToHex(Written(tile)), ToHex(WithFont(Identifier("DEFAULT_CHARSET"), Identifier(c.written))));
    }
    for (const Case& c : charsets) {
        SCOPED_TRACE(c.read);
        TSpielstein& tile = NewTile();
        ASSERT_EQ(ReadFailure(WithFont(Identifier(c.read), Identifier("clWindowText")), tile), std::nullopt);
        EXPECT_EQ(tile.Font().Charset(), c.value);
        EXPECT_EQ(ToHex(Written(tile)), ToHex(WithFont(Identifier(c.written), Identifier("clWindowText"))));
    }
}

TEST_F(FontNamesTest, ANameOfTheOtherListOrOfNoneIsRefused)
{
    // The first two names are known, but to the other property; the last two are in neither list.
    for (const auto& [path, name] : {std::pair{"Font.Color", "SYMBOL_CHARSET"}, std::pair{"Font.Charset", "clRed"},
             std::pair{"Font.Color", "clRot"}, std::pair{"Font.Charset", "GERMAN_CHARSET"}}) {
        SCOPED_TRACE(name);
        TSpielstein& tile = NewTile();
        // The record holds this one property, so the path in the error text can only come from it.
        EXPECT_EQ(ReadFailure(Record(Short(path) + Identifier(name)), tile), Framed(path, "Ungültiger Wert der Eigenschaft"));
    }
}

} // namespace
