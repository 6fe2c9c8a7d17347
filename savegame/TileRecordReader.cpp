// Reading a tile record into a tile: the reader finds each property's row by its name, takes
// the value if the value grammar lets the row's kind accept its type byte, and gives it to the
// tile; a value of a property that does not exist is skipped whole before the failure.

#include "savegame/TileRecord.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"
#include "savegame/RecordReader.h"
#include "savegame/TileProperties.h"

#include <algorithm>
#include <string>
#include <string_view>

std::vector<const TComponent*> TopLevelWindowsAmongOwners(const TComponent& tile)
{
    std::vector<const TComponent*> windows;
    for (const TComponent* owner = tile.Owner(); owner; owner = owner->Owner()) {
        const auto* window = dynamic_cast<const TWinControl*>(owner);
        if (window && !window->Parent())
            windows.push_back(window);
    }
    return windows;
}

namespace {

constexpr std::uint8_t PrefixFlags = 0xF0;
constexpr std::uint8_t ChildPositionFlag = 0x02;

constexpr NamedValue BooleanNames[] = {{"False", 0}, {"True", 1}};

std::int64_t ReadNamed(RecordReader& in, std::span<const NamedValue> names)
{
    const NamedValue* named = FindName(names, in.ShortString());
    if (!named)
        FailInvalidValue();
    return named->value;
}

// Reads one value that the row accepts and gives it to the tile.
void ApplyValue(RecordReader& in, const PropertyRow& row, TButton& tile)
{
    const std::uint8_t type = in.Byte();
    if (!Accepts(row.kind, type))
        FailInvalidValue();
    const auto is = [type](TValueType t) { return type == TypeByte(t); };
    switch (row.kind) {
    case PropertyKind::Integer:
    case PropertyKind::NamedInteger: {
        const std::int64_t value = IsIntegerType(type) ? ReadIntegerPayload(in, type) : ReadNamed(in, row.names);
        if (value < row.range.min || value > row.range.max)
            FailInvalidValue();
        row.number.set(tile, value);
        return;
    }
    case PropertyKind::Text:
        row.text.set(tile, ReadCountedPayload(in, type));
        return;
    case PropertyKind::Boolean:
        row.number.set(tile, is(TValueType::Identifier) ? ReadNamed(in, BooleanNames) : is(TValueType::True));
        return;
    case PropertyKind::Enumeration:
        row.number.set(tile, ReadNamed(in, row.names));
        return;
    case PropertyKind::Set: {
        std::int64_t bits = 0;
        while (const std::uint8_t length = in.Byte()) {
            const NamedValue* member = FindName(row.names, in.Bytes(length));
            if (!member)
                FailInvalidValue();
            bits |= member->value;
        }
        row.number.set(tile, bits);
        return;
    }
    case PropertyKind::Link:
        // There are no components of the kinds a tile links to, so a name links to nothing.
        if (is(TValueType::Identifier))
            in.Skip(in.Byte());
        return;
    case PropertyKind::Event:
        row.clear(tile);
        return;
    case PropertyKind::Object:
        return; // accepts no value: only the object's sub-properties can be set
    case PropertyKind::Flag:
        row.number.set(tile, is(TValueType::True));
        return;
    }
}

[[noreturn]] void SkipAndFail(RecordReader& in, const char* failure)
{
    SkipValue(in);
    throw EReadError(failure);
}

// Follows the path from the tile through its objects and applies the value that comes next.
// The tile's own table is searched from `nextRow` on, and nextRow is left behind the row found.
void ApplyProperty(RecordReader& in, std::string_view path, TButton& tile, std::size_t& nextRow)
{
    const std::span<const PropertyRow> tileTable = TileProperties();
    std::span<const PropertyRow> table = tileTable;
    for (;;) {
        // Paths are short: a plain loop beats a call to memchr here.
        std::size_t dot = 0;
        while (dot < path.size() && path[dot] != '.')
            ++dot;
        const bool last = dot == path.size();
        const bool inTile = table.data() == tileTable.data();
        const PropertyRow* row = FindProperty(table, path.substr(0, dot), inTile ? nextRow : 0);
        if (!row)
            SkipAndFail(in, msg::PropertyDoesNotExist);
        if (inTile)
            nextRow = static_cast<std::size_t>(row - tileTable.data()) + 1;
        if (last) {
            ApplyValue(in, *row, tile);
            return;
        }
        if (row->kind != PropertyKind::Object)
            SkipAndFail(in, msg::InvalidPropertyPath);
        table = row->members;
        path.remove_prefix(dot + 1);
    }
}

// The prefix of a record or child record: present when its flag byte has the upper four bits
// set, and followed by an integer when it gives a child position. Nothing of it is used.
void ReadPrefix(RecordReader& in)
{
    if ((in.PeekByte() & PrefixFlags) != PrefixFlags)
        return;
    if (in.Byte() & ChildPositionFlag) {
        const std::uint8_t type = in.Byte();
        if (!IsIntegerType(type))
            FailInvalidValue();
        ReadIntegerPayload(in, type);
    }
}

std::string NameFreeOfTopLevelWindows(const std::string& name, const TComponent& tile)
{
    const std::vector<const TComponent*> windows = TopLevelWindowsAmongOwners(tile);
    const auto taken = [&windows](const std::string& candidate) {
        return std::any_of(windows.begin(), windows.end(), [&candidate](const TComponent* w) { return SameText(w->Name(), candidate); });
    };
    std::string result = name;
    for (int suffix = 1; taken(result); ++suffix)
        result = name + "_" + std::to_string(suffix);
    return result;
}

// Failure texts are UTF-8; what a record holds is Windows-1252.
std::string Utf8(const std::string& bytes) { return FromWindows1252(bytes).toStdString(); }

} // namespace

TSpielstein& ReadTileRecord(TStream& stream, TSpielstein& tile)
{
    RecordReader in(stream);
    if (in.LittleEndian(4) != Signature)
        throw EReadError(msg::InvalidStreamFormat);
    ReadPrefix(in);
    in.Skip(in.Byte()); // the class name: the record is read into this tile whatever it names
    tile.BeginLoading();

    if (const std::string name = in.ShortString(); !name.empty())
        tile.SetName(NameFreeOfTopLevelWindows(name, tile));

    std::size_t nextRow = 0;
    while (const std::uint8_t length = in.Byte()) {
        const std::string path = in.Bytes(length);
        try {
            ApplyProperty(in, path, tile, nextRow);
        } catch (const Exception& failure) {
            const std::string& who = tile.Name().empty() ? tile.ClassName() : tile.Name();
            throw EReadError(Format(msg::ErrorReadingProperty, {who, ".", Utf8(path), failure.Message()}));
        }
    }

    if (in.PeekByte() != 0) {
        ReadPrefix(in);
        throw EClassNotFound(Format(msg::ClassNotFound, {Utf8(in.ShortString())}));
    }
    in.Byte();

    tile.EndLoading();
    in.GiveBackUnread();
    return tile;
}
