#pragma once
// The names that a record may give a font's colour and character set, with their values, as
// the class library names them. The writer writes a value by the first name that has it; the
// reader takes any of them, without regard to case.

#include "platform/core/Types.h"
#include "savegame/TileProperties.h"

namespace font_names {

// A system colour is the index of the system's colour for a part of the screen, with the
// system flag set.
constexpr std::int32_t System(int index) { return static_cast<std::int32_t>(clSystemColor) | index; }

} // namespace font_names

// The sixteen basic colours (0x00BBGGRR), with the other names of grey and silver after them,
// the system colours, and clNone and clDefault.
inline constexpr NamedValue ColorNames[] = {
    {"clBlack", 0x000000}, {"clMaroon", 0x000080}, {"clGreen", 0x008000}, {"clOlive", 0x008080},
    {"clNavy", 0x800000}, {"clPurple", 0x800080}, {"clTeal", 0x808000}, {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0}, {"clRed", 0x0000FF}, {"clLime", 0x00FF00}, {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000}, {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00}, {"clWhite", 0xFFFFFF},
    {"clLtGray", 0xC0C0C0}, {"clDkGray", 0x808080},
    {"clScrollBar", font_names::System(0)}, {"clBackground", font_names::System(1)},
    {"clActiveCaption", font_names::System(2)}, {"clInactiveCaption", font_names::System(3)},
    {"clMenu", font_names::System(4)}, {"clWindow", font_names::System(5)},
    {"clWindowFrame", font_names::System(6)}, {"clMenuText", font_names::System(7)},
    {"clWindowText", font_names::System(8)}, {"clCaptionText", font_names::System(9)},
    {"clActiveBorder", font_names::System(10)}, {"clInactiveBorder", font_names::System(11)},
    {"clAppWorkSpace", font_names::System(12)}, {"clHighlight", font_names::System(13)},
    {"clHighlightText", font_names::System(14)}, {"clBtnFace", font_names::System(15)},
    {"clBtnShadow", font_names::System(16)}, {"clGrayText", font_names::System(17)},
    {"clBtnText", font_names::System(18)}, {"clInactiveCaptionText", font_names::System(19)},
    {"clBtnHighlight", font_names::System(20)}, {"cl3DDkShadow", font_names::System(21)},
    {"cl3DLight", font_names::System(22)}, {"clInfoText", font_names::System(23)},
    {"clInfoBk", font_names::System(24)},
    {"clNone", 0x1FFFFFFF}, {"clDefault", 0x20000000},
};

// The character sets: the standard ones, then the national ones.
inline constexpr NamedValue CharsetNames[] = {
    {"ANSI_CHARSET", 0}, {"DEFAULT_CHARSET", 1}, {"SYMBOL_CHARSET", 2}, {"MAC_CHARSET", 77},
    {"OEM_CHARSET", 255}, {"SHIFTJIS_CHARSET", 128}, {"HANGEUL_CHARSET", 129},
    {"JOHAB_CHARSET", 130}, {"GB2312_CHARSET", 134}, {"CHINESEBIG5_CHARSET", 136},
    {"GREEK_CHARSET", 161}, {"TURKISH_CHARSET", 162}, {"VIETNAMESE_CHARSET", 163},
    {"HEBREW_CHARSET", 177}, {"ARABIC_CHARSET", 178}, {"BALTIC_CHARSET", 186},
    {"RUSSIAN_CHARSET", 204}, {"THAI_CHARSET", 222}, {"EASTEUROPE_CHARSET", 238},
};
