/*
 * Holds the constant tables that say which properties of a tile a record can carry, when each is
 * written and which names stand for its values, and finds entries in them. Writing walks
 * Properties from top to bottom, asks each row's test and descends into the Font and Constraints
 * tables where a row holds an object. Reading goes from a name to its row through FindProperty,
 * which falls back on an index sorted by name. FindName and FindValue translate between names and
 * numbers. That index is the one piece of state that changes; it is keyed by a table's address, so
 * the tables must stay where they are.
 */
#include "savegame/TileProperties.h"

#include "savegame/FontNames.h"
#include "savegame/PropertyRows.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Has the signature of WrittenTest, so a row that is written for every tile still carries a test;
// a null test marks a row that is never written.
constexpr bool Always(const TButton&) { return true; }

// Cursor names with their values; -22 has two names, and the first is the one written.
constexpr NamedValue CursorNames[] = {
    {"crDefault", crDefault}, {"crArrow", crArrow}, {"crCross", crCross}, {"crIBeam", crIBeam},
    {"crSizeNESW", crSizeNESW}, {"crSizeNS", crSizeNS}, {"crSizeNWSE", crSizeNWSE}, {"crSizeWE", crSizeWE},
    {"crUpArrow", crUpArrow}, {"crHourGlass", crHourGlass}, {"crDrag", crDrag}, {"crNoDrop", crNoDrop},
    {"crHSplit", crHSplit}, {"crVSplit", crVSplit}, {"crMultiDrag", crMultiDrag}, {"crSQLWait", crSQLWait},
    {"crNo", crNo}, {"crAppStart", crAppStart}, {"crHelp", crHelp}, {"crHandPoint", crHandPoint},
    {"crSizeAll", crSizeAll}, {"crSize", crSize},
};

// Set members: each value must be a bit of its own, because the writer tests the bits one by one
// and the reader ORs them together. The order here is the order in the record.
constexpr NamedValue AnchorNames[] = {{"akLeft", akLeft}, {"akTop", akTop}, {"akRight", akRight}, {"akBottom", akBottom}};
constexpr NamedValue FontStyleNames[] = {{"fsBold", fsBold}, {"fsItalic", fsItalic}, {"fsUnderline", fsUnderline}, {"fsStrikeOut", fsStrikeOut}};
// An enumeration's entry must stand at the index equal to its value, since the writer uses the
// value as a subscript: 2 writes the third name, bdRightToLeftNoAlign. The same holds for the drag
// and pitch names below.
constexpr NamedValue BiDiModeNames[] = {
    {"bdLeftToRight", 0}, {"bdRightToLeft", 1}, {"bdRightToLeftNoAlign", 2}, {"bdRightToLeftReadingOnly", 3},
};
constexpr NamedValue DragKindNames[] = {{"dkDrag", 0}, {"dkDock", 1}};
constexpr NamedValue DragModeNames[] = {{"dmManual", 0}, {"dmAutomatic", 1}};
constexpr NamedValue FontPitchNames[] = {{"fpDefault", 0}, {"fpVariable", 1}, {"fpFixed", 2}};

// Checked after a name has been turned into its value as well as for a plain number. A number
// within the range that has no name is accepted, and is written back as a number.
constexpr ValueRange CursorRange = {.min = -32768, .max = 32767};

// A tab place is written as at most 32767, the largest the property takes: a window may hold
// more tiles than that, and a file with a larger place could not be read back. The value has
// no effect when it is read, so nothing is lost by it.
constexpr ValueRange TabOrderRange = {.min = -1, .max = 32767};
// A place of 40000 is saved as 32767. -1 would pass unchanged, but the TabOrder row's test leaves
// it out.
std::int64_t SavedTabOrder(const TWinControl& tile) { return std::min<std::int64_t>(tile.TabOrder(), TabOrderRange.max); }
// TFont turns a size into a height of 96/72 times as many pixels, which must fit an int.
constexpr std::int64_t FontSizeLimit = 1610612735;

// Size is accepted when read but never written, because the Height row already carries the result.
// Its limit is the last that fits: 1610612735 * 96 / 72 is about 2147483646.7, while one more
// gives 2147483648, beyond the largest int.
constexpr PropertyRow FontProperties[] = {
    Row::NamedInteger<&TFont::Charset, &TFont::SetCharset, OfFont>("Charset", Always, CharsetNames, {.min = 0, .max = 255}),
    Row::NamedInteger<&TFont::Color, &TFont::SetColor, OfFont>("Color", Always, ColorNames),
    Row::Integer<&TFont::Height, &TFont::SetHeight, OfFont>("Height", Always),
    Row::Text<&TFont::Name, &TFont::SetName, OfFont>("Name", [](const TButton& b) { return !b.Font().Name().empty(); }),
    Row::Enumeration<&TFont::Pitch, &TFont::SetPitch, OfFont>("Pitch",
        [](const TButton& b) { return b.Font().Pitch() != TFontPitch::fpDefault; }, FontPitchNames),
    Row::Integer<&TFont::Size, &TFont::SetSize, OfFont>("Size", Never, {.min = -FontSizeLimit, .max = FontSizeLimit}),
    Row::Set<&TFont::Style, &TFont::SetStyle, OfFont>("Style", Always, FontStyleNames),
};

// A size constraint: written unless 0, never below 0.
template <int TSizeConstraints::*Field>
constexpr PropertyRow ConstraintRow(std::string_view name)
{
    // The field itself serves as both getter and setter. Only the lower bound is given, so the
    // upper one keeps the 32-bit default of ValueRange.
    return Row::Integer<Field, Field, OfConstraints>(name, [](const TButton& b) { return b.Constraints().*Field != 0; }, {.min = 0});
}

// The Constraints row is visited for every tile, yet an object writes nothing of its own: with all
// four fields at 0 the record gains no bytes.
constexpr PropertyRow ConstraintsProperties[] = {
    ConstraintRow<&TSizeConstraints::MaxHeight>("MaxHeight"),
    ConstraintRow<&TSizeConstraints::MaxWidth>("MaxWidth"),
    ConstraintRow<&TSizeConstraints::MinHeight>("MinHeight"),
    ConstraintRow<&TSizeConstraints::MinWidth>("MinWidth"),
};

// The order of the rows is the order in the record, and the reader's first guess relies on it.
// Most tests leave out a value that equals the default, but some look at another property:
// BiDiMode, Font and ShowHint are written only when the tile does not take them from its parent.
// Link and Event rows have no test here; they let the reader recognise the name and accept what
// their kind allows.
constexpr PropertyRow Properties[] = {
    // The name stands in the record's head, not among its properties; a record may set it all the same.
    Row::Text<&TComponent::Name, &TControl::SetName>("Name", Never),
    Row::Integer<&TComponent::Tag, &TComponent::SetTag>("Tag", [](const TButton& b) { return b.Tag() != 0; }),
    Row::Integer<&TControl::Left, &TControl::SetLeft>("Left", Always),
    Row::Integer<&TControl::Top, &TControl::SetTop>("Top", Always),
    Row::Integer<&TControl::Width, &TControl::SetWidth>("Width", Always),
    Row::Integer<&TControl::Height, &TControl::SetHeight>("Height", Always),
    Row::NamedInteger<&TControl::Cursor, &TControl::SetCursor>("Cursor",
        [](const TButton& b) { return b.Cursor() != crDefault; }, CursorNames, CursorRange),
    Row::Text<&TControl::Hint, &TControl::SetHint>("Hint", [](const TButton& b) { return !b.Hint().empty(); }),
    Row::Integer<&TControl::HelpContext, &TControl::SetHelpContext>("HelpContext",
        [](const TButton& b) { return b.HelpContext() != 0; }),
    Row::Link("Action"),
    Row::Set<&TControl::Anchors, &TControl::SetAnchors>("Anchors",
        [](const TButton& b) { return b.Anchors() != (akLeft | akTop); }, AnchorNames),
    Row::Enumeration<&TControl::BiDiMode, &TControl::SetBiDiMode>("BiDiMode",
        [](const TButton& b) { return !b.ParentBiDiMode(); }, BiDiModeNames),
    Row::Boolean<&TButton::Cancel, &TButton::SetCancel>("Cancel", [](const TButton& b) { return b.Cancel(); }),
    Row::Text<&TControl::Caption, &TControl::SetCaption>("Caption", [](const TButton& b) { return !b.Caption().empty(); }),
    Row::Object("Constraints", Always, ConstraintsProperties),
    Row::Boolean<&TButton::Default, &TButton::SetDefault>("Default", [](const TButton& b) { return b.Default(); }),
    Row::NamedInteger<&TControl::DragCursor, &TControl::SetDragCursor>("DragCursor",
        [](const TButton& b) { return b.DragCursor() != crDrag; }, CursorNames, CursorRange),
    Row::Enumeration<&TControl::DragKind, &TControl::SetDragKind>("DragKind",
        [](const TButton& b) { return b.DragKind() != TDragKind::dkDrag; }, DragKindNames),
    Row::Enumeration<&TControl::DragMode, &TControl::SetDragMode>("DragMode",
        [](const TButton& b) { return b.DragMode() != TDragMode::dmManual; }, DragModeNames),
    Row::Boolean<&TControl::Enabled, &TControl::SetEnabled>("Enabled", [](const TButton& b) { return !b.Enabled(); }),
    Row::Object("Font", [](const TButton& b) { return !b.ParentFont(); }, FontProperties),
    Row::Integer<&TButton::ModalResult, &TButton::SetModalResult>("ModalResult",
        [](const TButton& b) { return b.ModalResult() != 0; }),
    Row::Boolean<&TControl::ParentBiDiMode, &TControl::SetParentBiDiMode>("ParentBiDiMode",
        [](const TButton& b) { return !b.ParentBiDiMode(); }),
    Row::Boolean<&TControl::ParentFont, &TControl::SetParentFont>("ParentFont", [](const TButton& b) { return !b.ParentFont(); }),
    Row::Boolean<&TControl::ParentShowHint, &TControl::SetParentShowHint>("ParentShowHint",
        [](const TButton& b) { return !b.ParentShowHint(); }),
    Row::Link("PopupMenu"),
    Row::Boolean<&TControl::ShowHint, &TControl::SetShowHint>("ShowHint", [](const TButton& b) { return !b.ParentShowHint(); }),
    Row::Integer<&SavedTabOrder, &TWinControl::SetTabOrder>("TabOrder",
        [](const TButton& b) { return b.TabOrder() != -1; }, TabOrderRange),
    Row::Boolean<&TWinControl::TabStop, &TWinControl::SetTabStop>("TabStop", [](const TButton& b) { return !b.TabStop(); }),
    Row::Boolean<&TControl::Visible, &TControl::SetVisible>("Visible", [](const TButton& b) { return !b.Visible(); }),
    Row::Event<&TControl::OnClick>("OnClick"),
    Row::Event<&TControl::OnContextPopup>("OnContextPopup"),
    Row::Event<&TControl::OnDragDrop>("OnDragDrop"),
    Row::Event<&TControl::OnDragOver>("OnDragOver"),
    Row::Event<&TControl::OnEndDock>("OnEndDock"),
    Row::Event<&TControl::OnEndDrag>("OnEndDrag"),
    Row::Event<&TControl::OnEnter>("OnEnter"),
    Row::Event<&TControl::OnExit>("OnExit"),
    Row::Event<&TControl::OnKeyDown>("OnKeyDown"),
    Row::Event<&TControl::OnKeyPress>("OnKeyPress"),
    Row::Event<&TControl::OnKeyUp>("OnKeyUp"),
    Row::Event<&TControl::OnMouseDown>("OnMouseDown"),
    Row::Event<&TControl::OnMouseMove>("OnMouseMove"),
    Row::Event<&TControl::OnMouseUp>("OnMouseUp"),
    Row::Event<&TControl::OnStartDock>("OnStartDock"),
    Row::Event<&TControl::OnStartDrag>("OnStartDrag"),
    Row::Flag<&TControl::IsControl, &TControl::SetIsControl>("IsControl", [](const TButton& b) { return b.IsControl(); }),
};

// Counts the tile's own rows, with Font and Constraints as one each. Adding or removing a row
// stops the build until this number is changed too.
static_assert(std::size(Properties) == 47);

} // namespace

// Every call gives the same address. The reader compares it to tell the tile's own table from an
// object's, and subtracts it from a row's address to get the row's index.
std::span<const PropertyRow> TileProperties() { return Properties; }

namespace {

// Does not depend on the locale, and leaves bytes outside A to Z as they are, accented letters
// included.
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Orders names as SameText matches them: without regard to the case of A to Z.
bool TextLess(std::string_view a, std::string_view b)
{
    // "HINT" and "Hint" are neither less than the other, so a search for one lands on the other. A
    // name that is the beginning of a longer one comes first.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
        [](char x, char y) { return LowerAscii(x) < LowerAscii(y); });
}

// The table's rows ordered by name, made on first use; the tables are few and never change.
const std::vector<const PropertyRow*>& RowsByName(std::span<const PropertyRow> table)
{
    // Keeps pointers to the rows for the rest of the run, so a table passed in must have static
    // storage.
    static std::vector<std::pair<const PropertyRow*, std::vector<const PropertyRow*>>> indexes;
    // Only the start address is compared, not the length: callers must pass a whole table, as a
    // shorter span from the same first row would share its index.
    for (const auto& [rows, byName] : indexes)
        if (rows == table.data())
            return byName;
    std::vector<const PropertyRow*> byName;
    for (const PropertyRow& row : table)
        byName.push_back(&row);
    std::sort(byName.begin(), byName.end(), [](const PropertyRow* a, const PropertyRow* b) { return TextLess(a->name, b->name); });
    // The reference lasts only until another table is added, which may move the lists;
    // FindProperty is done with it before that. The row pointers inside stay valid, as they point
    // into the tables.
    return indexes.emplace_back(table.data(), std::move(byName)).second;
}

} // namespace

const PropertyRow* FindProperty(std::span<const PropertyRow> table, std::string_view name, std::size_t from)
{
    // `from` may lie behind the last row: after IsControl, row 46, the reader passes 47. For a
    // record that begins with Left, the guess at row 0 misses and the search finds row 2; Top then
    // hits at row 3 directly.
    if (from < table.size() && SameText(table[from].name, name))
        return &table[from];
    // Any other name, also one that repeats or comes out of order, costs a binary search, so
    // that a long record of such names takes no longer per property than one in order.
    const auto& byName = RowsByName(table);
    // Yields the first row not less than the name, which for an unknown name is merely its
    // neighbour: "Color" in the tile's own table lands on Constraints. Hence the comparison below,
    // and the check for the end.
    const auto it = std::lower_bound(byName.begin(), byName.end(), name,
        [](const PropertyRow* row, std::string_view n) { return TextLess(row->name, n); });
    return it != byName.end() && SameText((*it)->name, name) ? *it : nullptr;
}

// Takes any name in the table, so both names of -22 can be read. An unknown name gives nullptr,
// which the reader turns into a failure.
const NamedValue* FindName(std::span<const NamedValue> names, std::string_view name)
{
    auto it = std::find_if(names.begin(), names.end(), [name](const NamedValue& n) { return SameText(n.name, name); });
    return it == names.end() ? nullptr : &*it;
}

// With two names for one value the earlier entry wins, so -22 gives crSizeAll. nullptr is an
// ordinary result here: the writer then stores the number itself.
const NamedValue* FindValue(std::span<const NamedValue> names, std::int64_t value)
{
    auto it = std::find_if(names.begin(), names.end(), [value](const NamedValue& n) { return n.value == value; });
    return it == names.end() ? nullptr : &*it;
}
