#include "savegame/TileProperties.h"

#include <algorithm>

namespace {

using K = PropertyKind;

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

// The colours and character sets that the class library names.
constexpr NamedValue ColorNames[] = {
    {"clBlack", clBlack}, {"clWhite", clWhite}, {"clMenu", clMenu}, {"clWindowText", clWindowText},
    {"clBtnFace", clBtnFace},
};
constexpr NamedValue CharsetNames[] = {{"ANSI_CHARSET", ANSI_CHARSET}, {"DEFAULT_CHARSET", DEFAULT_CHARSET}};

constexpr NamedValue AnchorNames[] = {{"akLeft", akLeft}, {"akTop", akTop}, {"akRight", akRight}, {"akBottom", akBottom}};
constexpr NamedValue FontStyleNames[] = {{"fsBold", fsBold}, {"fsItalic", fsItalic}, {"fsUnderline", fsUnderline}, {"fsStrikeOut", fsStrikeOut}};
constexpr NamedValue BiDiModeNames[] = {
    {"bdLeftToRight", 0}, {"bdRightToLeft", 1}, {"bdRightToLeftNoAlign", 2}, {"bdRightToLeftReadingOnly", 3},
};
constexpr NamedValue DragKindNames[] = {{"dkDrag", 0}, {"dkDock", 1}};
constexpr NamedValue DragModeNames[] = {{"dmManual", 0}, {"dmAutomatic", 1}};
constexpr NamedValue FontPitchNames[] = {{"fpDefault", 0}, {"fpVariable", 1}, {"fpFixed", 2}};

constexpr std::int64_t CursorMin = -32768;
constexpr std::int64_t CursorMax = 32767;
// TFont turns a size into a height of 96/72 times as many pixels, which must fit an int.
constexpr std::int64_t FontSizeLimit = 1610612735;

// Setting any part of a tile's font gives the tile a font of its own, also when the value is
// the one the font already has.
template <class Apply>
void SetFontPart(TButton& b, Apply apply)
{
    apply(b.Font());
    b.SetParentFont(false);
}

constexpr PropertyRow FontProperties[] = {
    {.name = "Charset", .kind = K::NamedInteger, .written = Always,
     .get = [](const TButton& b) -> std::int64_t { return b.Font().Charset(); },
     .set = [](TButton& b, std::int64_t v) { SetFontPart(b, [v](TFont& f) { f.SetCharset(static_cast<TFontCharset>(v)); }); },
     .names = CharsetNames, .min = 0, .max = 255},
    {.name = "Color", .kind = K::NamedInteger, .written = Always,
     .get = [](const TButton& b) -> std::int64_t { return b.Font().Color(); },
     .set = [](TButton& b, std::int64_t v) { SetFontPart(b, [v](TFont& f) { f.SetColor(static_cast<TColor>(v)); }); },
     .names = ColorNames},
    {.name = "Height", .kind = K::Integer, .written = Always,
     .get = [](const TButton& b) -> std::int64_t { return b.Font().Height(); },
     .set = [](TButton& b, std::int64_t v) { SetFontPart(b, [v](TFont& f) { f.SetHeight(static_cast<int>(v)); }); }},
    {.name = "Name", .kind = K::Text,
     .written = [](const TButton& b) { return !b.Font().Name().empty(); },
     .getText = [](const TButton& b) -> const std::string& { return b.Font().Name(); },
     .setText = [](TButton& b, const std::string& v) { SetFontPart(b, [&v](TFont& f) { f.SetName(v); }); }},
    {.name = "Pitch", .kind = K::Enumeration,
     .written = [](const TButton& b) { return b.Font().Pitch() != TFontPitch::fpDefault; },
     .get = [](const TButton& b) -> std::int64_t { return static_cast<int>(b.Font().Pitch()); },
     .set = [](TButton& b, std::int64_t v) { SetFontPart(b, [v](TFont& f) { f.SetPitch(static_cast<TFontPitch>(v)); }); },
     .names = FontPitchNames},
    {.name = "Size", .kind = K::Integer,
     .get = [](const TButton& b) -> std::int64_t { return b.Font().Size(); },
     .set = [](TButton& b, std::int64_t v) { SetFontPart(b, [v](TFont& f) { f.SetSize(static_cast<int>(v)); }); },
     .min = -FontSizeLimit, .max = FontSizeLimit},
    {.name = "Style", .kind = K::Set, .written = Always,
     .get = [](const TButton& b) -> std::int64_t { return b.Font().Style(); },
     .set = [](TButton& b, std::int64_t v) { SetFontPart(b, [v](TFont& f) { f.SetStyle(static_cast<TFontStyles>(v)); }); },
     .names = FontStyleNames},
};

constexpr PropertyRow ConstraintsProperties[] = {
    {.name = "MaxHeight", .kind = K::Integer,
     .written = [](const TButton& b) { return b.Constraints().MaxHeight != 0; },
     .get = [](const TButton& b) -> std::int64_t { return b.Constraints().MaxHeight; },
     .set = [](TButton& b, std::int64_t v) { b.Constraints().MaxHeight = static_cast<int>(v); },
     .min = 0},
    {.name = "MaxWidth", .kind = K::Integer,
     .written = [](const TButton& b) { return b.Constraints().MaxWidth != 0; },
     .get = [](const TButton& b) -> std::int64_t { return b.Constraints().MaxWidth; },
     .set = [](TButton& b, std::int64_t v) { b.Constraints().MaxWidth = static_cast<int>(v); },
     .min = 0},
    {.name = "MinHeight", .kind = K::Integer,
     .written = [](const TButton& b) { return b.Constraints().MinHeight != 0; },
     .get = [](const TButton& b) -> std::int64_t { return b.Constraints().MinHeight; },
     .set = [](TButton& b, std::int64_t v) { b.Constraints().MinHeight = static_cast<int>(v); },
     .min = 0},
    {.name = "MinWidth", .kind = K::Integer,
     .written = [](const TButton& b) { return b.Constraints().MinWidth != 0; },
     .get = [](const TButton& b) -> std::int64_t { return b.Constraints().MinWidth; },
     .set = [](TButton& b, std::int64_t v) { b.Constraints().MinWidth = static_cast<int>(v); },
     .min = 0},
};

#define EVENT_ROW(handler) {.name = #handler, .kind = K::Event, .clear = [](TButton& b) { b.handler = nullptr; }}

constexpr PropertyRow Properties[] = {
    {.name = "Name", .kind = K::Text,
     .getText = [](const TButton& b) -> const std::string& { return b.Name(); },
     .setText = [](TButton& b, const std::string& v) { b.SetName(v); }},
    {.name = "Tag", .kind = K::Integer,
     .written = [](const TButton& b) { return b.Tag() != 0; },
     .get = [](const TButton& b) -> std::int64_t { return b.Tag(); },
     .set = [](TButton& b, std::int64_t v) { b.SetTag(static_cast<int>(v)); }},
    {.name = "Left", .kind = K::Integer, .written = Always,
     .get = [](const TButton& b) -> std::int64_t { return b.Left(); },
     .set = [](TButton& b, std::int64_t v) { b.SetLeft(static_cast<int>(v)); }},
    {.name = "Top", .kind = K::Integer, .written = Always,
     .get = [](const TButton& b) -> std::int64_t { return b.Top(); },
     .set = [](TButton& b, std::int64_t v) { b.SetTop(static_cast<int>(v)); }},
    {.name = "Width", .kind = K::Integer, .written = Always,
     .get = [](const TButton& b) -> std::int64_t { return b.Width(); },
     .set = [](TButton& b, std::int64_t v) { b.SetWidth(static_cast<int>(v)); }},
    {.name = "Height", .kind = K::Integer, .written = Always,
     .get = [](const TButton& b) -> std::int64_t { return b.Height(); },
     .set = [](TButton& b, std::int64_t v) { b.SetHeight(static_cast<int>(v)); }},
    {.name = "Cursor", .kind = K::NamedInteger,
     .written = [](const TButton& b) { return b.Cursor() != crDefault; },
     .get = [](const TButton& b) -> std::int64_t { return b.Cursor(); },
     .set = [](TButton& b, std::int64_t v) { b.SetCursor(static_cast<TCursor>(v)); },
     .names = CursorNames, .min = CursorMin, .max = CursorMax},
    {.name = "Hint", .kind = K::Text,
     .written = [](const TButton& b) { return !b.Hint().empty(); },
     .getText = [](const TButton& b) -> const std::string& { return b.Hint(); },
     .setText = [](TButton& b, const std::string& v) { b.SetHint(v); }},
    {.name = "HelpContext", .kind = K::Integer,
     .written = [](const TButton& b) { return b.HelpContext() != 0; },
     .get = [](const TButton& b) -> std::int64_t { return b.HelpContext(); },
     .set = [](TButton& b, std::int64_t v) { b.SetHelpContext(static_cast<int>(v)); }},
    {.name = "Action", .kind = K::Link},
    {.name = "Anchors", .kind = K::Set,
     .written = [](const TButton& b) { return b.Anchors() != (akLeft | akTop); },
     .get = [](const TButton& b) -> std::int64_t { return b.Anchors(); },
     .set = [](TButton& b, std::int64_t v) { b.SetAnchors(static_cast<TAnchors>(v)); },
     .names = AnchorNames},
    {.name = "BiDiMode", .kind = K::Enumeration,
     .written = [](const TButton& b) { return !b.ParentBiDiMode(); },
     .get = [](const TButton& b) -> std::int64_t { return static_cast<int>(b.BiDiMode()); },
     .set = [](TButton& b, std::int64_t v) { b.SetBiDiMode(static_cast<TBiDiMode>(v)); },
     .names = BiDiModeNames},
    {.name = "Cancel", .kind = K::Boolean,
     .written = [](const TButton& b) { return b.Cancel(); },
     .get = [](const TButton& b) -> std::int64_t { return b.Cancel(); },
     .set = [](TButton& b, std::int64_t v) { b.SetCancel(v != 0); }},
    {.name = "Caption", .kind = K::Text,
     .written = [](const TButton& b) { return !b.Caption().empty(); },
     .getText = [](const TButton& b) -> const std::string& { return b.Caption(); },
     .setText = [](TButton& b, const std::string& v) { b.SetCaption(v); }},
    {.name = "Constraints", .kind = K::Object, .written = Always, .members = ConstraintsProperties},
    {.name = "Default", .kind = K::Boolean,
     .written = [](const TButton& b) { return b.Default(); },
     .get = [](const TButton& b) -> std::int64_t { return b.Default(); },
     .set = [](TButton& b, std::int64_t v) { b.SetDefault(v != 0); }},
    {.name = "DragCursor", .kind = K::NamedInteger,
     .written = [](const TButton& b) { return b.DragCursor() != crDrag; },
     .get = [](const TButton& b) -> std::int64_t { return b.DragCursor(); },
     .set = [](TButton& b, std::int64_t v) { b.SetDragCursor(static_cast<TCursor>(v)); },
     .names = CursorNames, .min = CursorMin, .max = CursorMax},
    {.name = "DragKind", .kind = K::Enumeration,
     .written = [](const TButton& b) { return b.DragKind() != TDragKind::dkDrag; },
     .get = [](const TButton& b) -> std::int64_t { return static_cast<int>(b.DragKind()); },
     .set = [](TButton& b, std::int64_t v) { b.SetDragKind(static_cast<TDragKind>(v)); },
     .names = DragKindNames},
    {.name = "DragMode", .kind = K::Enumeration,
     .written = [](const TButton& b) { return b.DragMode() != TDragMode::dmManual; },
     .get = [](const TButton& b) -> std::int64_t { return static_cast<int>(b.DragMode()); },
     .set = [](TButton& b, std::int64_t v) { b.SetDragMode(static_cast<TDragMode>(v)); },
     .names = DragModeNames},
    {.name = "Enabled", .kind = K::Boolean,
     .written = [](const TButton& b) { return !b.Enabled(); },
     .get = [](const TButton& b) -> std::int64_t { return b.Enabled(); },
     .set = [](TButton& b, std::int64_t v) { b.SetEnabled(v != 0); }},
    {.name = "Font", .kind = K::Object,
     .written = [](const TButton& b) { return !b.ParentFont(); },
     .members = FontProperties},
    {.name = "ModalResult", .kind = K::Integer,
     .written = [](const TButton& b) { return b.ModalResult() != 0; },
     .get = [](const TButton& b) -> std::int64_t { return b.ModalResult(); },
     .set = [](TButton& b, std::int64_t v) { b.SetModalResult(static_cast<TModalResult>(v)); }},
    {.name = "ParentBiDiMode", .kind = K::Boolean,
     .written = [](const TButton& b) { return !b.ParentBiDiMode(); },
     .get = [](const TButton& b) -> std::int64_t { return b.ParentBiDiMode(); },
     .set = [](TButton& b, std::int64_t v) { b.SetParentBiDiMode(v != 0); }},
    {.name = "ParentFont", .kind = K::Boolean,
     .written = [](const TButton& b) { return !b.ParentFont(); },
     .get = [](const TButton& b) -> std::int64_t { return b.ParentFont(); },
     .set = [](TButton& b, std::int64_t v) { b.SetParentFont(v != 0); }},
    {.name = "ParentShowHint", .kind = K::Boolean,
     .written = [](const TButton& b) { return !b.ParentShowHint(); },
     .get = [](const TButton& b) -> std::int64_t { return b.ParentShowHint(); },
     .set = [](TButton& b, std::int64_t v) { b.SetParentShowHint(v != 0); }},
    {.name = "PopupMenu", .kind = K::Link},
    {.name = "ShowHint", .kind = K::Boolean,
     .written = [](const TButton& b) { return !b.ParentShowHint(); },
     .get = [](const TButton& b) -> std::int64_t { return b.ShowHint(); },
     .set = [](TButton& b, std::int64_t v) { b.SetShowHint(v != 0); }},
    {.name = "TabOrder", .kind = K::Integer,
     .written = [](const TButton& b) { return b.TabOrder() != -1; },
     .get = [](const TButton& b) -> std::int64_t { return b.TabOrder(); },
     .set = [](TButton& b, std::int64_t v) { b.SetTabOrder(static_cast<int>(v)); },
     .min = -1, .max = 32767},
    {.name = "TabStop", .kind = K::Boolean,
     .written = [](const TButton& b) { return !b.TabStop(); },
     .get = [](const TButton& b) -> std::int64_t { return b.TabStop(); },
     .set = [](TButton& b, std::int64_t v) { b.SetTabStop(v != 0); }},
    {.name = "Visible", .kind = K::Boolean,
     .written = [](const TButton& b) { return !b.Visible(); },
     .get = [](const TButton& b) -> std::int64_t { return b.Visible(); },
     .set = [](TButton& b, std::int64_t v) { b.SetVisible(v != 0); }},
    EVENT_ROW(OnClick),
    EVENT_ROW(OnContextPopup),
    EVENT_ROW(OnDragDrop),
    EVENT_ROW(OnDragOver),
    EVENT_ROW(OnEndDock),
    EVENT_ROW(OnEndDrag),
    EVENT_ROW(OnEnter),
    EVENT_ROW(OnExit),
    EVENT_ROW(OnKeyDown),
    EVENT_ROW(OnKeyPress),
    EVENT_ROW(OnKeyUp),
    EVENT_ROW(OnMouseDown),
    EVENT_ROW(OnMouseMove),
    EVENT_ROW(OnMouseUp),
    EVENT_ROW(OnStartDock),
    EVENT_ROW(OnStartDrag),
    {.name = "IsControl", .kind = K::Flag,
     .written = [](const TButton& b) { return b.IsControl(); },
     .get = [](const TButton& b) -> std::int64_t { return b.IsControl(); },
     .set = [](TButton& b, std::int64_t v) { b.SetIsControl(v != 0); }},
};

#undef EVENT_ROW

static_assert(std::size(Properties) == 47);

} // namespace

std::span<const PropertyRow> TileProperties() { return Properties; }

const PropertyRow* FindProperty(std::span<const PropertyRow> table, std::string_view name, std::size_t from)
{
    const std::size_t count = table.size();
    if (from >= count)
        from = 0;
    for (std::size_t i = from; i < count; ++i)
        if (SameText(table[i].name, name))
            return &table[i];
    for (std::size_t i = 0; i < from; ++i)
        if (SameText(table[i].name, name))
            return &table[i];
    return nullptr;
}

const NamedValue* FindName(std::span<const NamedValue> names, std::string_view name)
{
    auto it = std::find_if(names.begin(), names.end(), [name](const NamedValue& n) { return SameText(n.name, name); });
    return it == names.end() ? nullptr : &*it;
}

const NamedValue* FindValue(std::span<const NamedValue> names, std::int64_t value)
{
    auto it = std::find_if(names.begin(), names.end(), [value](const NamedValue& n) { return n.value == value; });
    return it == names.end() ? nullptr : &*it;
}
