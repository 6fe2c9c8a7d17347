#include "savegame/TileRecord.h"

#include "platform/Exceptions.h"
#include "platform/Text.h"
#include "savegame/RecordReader.h"
#include "savegame/TileProperties.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

TopLevelWindowsFunction TopLevelWindowsHook = TopLevelWindowsAmongOwners;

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

// "TPF0" read as a little-endian number.
constexpr std::uint32_t Signature = 0x30465054;
constexpr std::uint8_t PrefixFlags = 0xF0;
constexpr std::uint8_t ChildPositionFlag = 0x02;
constexpr std::size_t MaxShortString = 255;

constexpr NamedValue BooleanNames[] = {{"False", 0}, {"True", 1}};

// ---- Writing ----

// Collects the record in memory, so that the stream is given it in one write. A record of
// the program's tiles fits the block on the stack; a longer one moves to the heap.
class RecordWriter {
public:
    RecordWriter() = default;
    RecordWriter(const RecordWriter&) = delete;
    RecordWriter& operator=(const RecordWriter&) = delete;

    const std::uint8_t* Data() const { return data_; }
    std::size_t Size() const { return size_; }

    void Put(const void* bytes, std::size_t count)
    {
        if (count == 0)
            return; // an empty view may hold no pointer at all, which memcpy must not get
        if (count > capacity_ - size_)
            Grow(count);
        std::memcpy(data_ + size_, bytes, count);
        size_ += count;
    }
    void Put(std::string_view text) { Put(text.data(), text.size()); }
    void Byte(std::uint8_t value) { Put(&value, 1); }
    void Type(TValueType type) { Byte(TypeByte(type)); }
    void LittleEndian(std::uint32_t value, int size)
    {
        for (int i = 0; i < size; ++i)
            Byte(static_cast<std::uint8_t>(value >> (8 * i)));
    }
    // A name longer than a short string holds is cut to its first 255 bytes.
    void ShortString(std::string_view first, std::string_view second = {})
    {
        const std::size_t keepFirst = std::min(first.size(), MaxShortString);
        const std::size_t keepSecond = std::min(second.size(), MaxShortString - keepFirst);
        Byte(static_cast<std::uint8_t>(keepFirst + keepSecond));
        Put(first.substr(0, keepFirst));
        Put(second.substr(0, keepSecond));
    }
    // In the smallest of the three integer forms.
    void Integer(std::int64_t value)
    {
        const TValueType type = (value >= -128 && value <= 127) ? TValueType::Int8
            : (value >= -32768 && value <= 32767)                ? TValueType::Int16
                                                                 : TValueType::Int32;
        Type(type);
        LittleEndian(static_cast<std::uint32_t>(value), PayloadLayouts[TypeByte(type)].size);
    }
    void Text(const std::string& text)
    {
        if (text.size() <= MaxShortString) {
            Type(TValueType::String);
            Byte(static_cast<std::uint8_t>(text.size()));
        } else {
            Type(TValueType::LongString);
            LittleEndian(static_cast<std::uint32_t>(text.size()), 4);
        }
        Put(text);
    }
    void Identifier(std::string_view name)
    {
        Type(TValueType::Identifier);
        ShortString(name);
    }
    void Boolean(bool value) { Type(value ? TValueType::True : TValueType::False); }
    // The members in the order of the names, whatever order they were given in.
    void Set(std::span<const NamedValue> members, std::int64_t bits)
    {
        Type(TValueType::Set);
        for (const NamedValue& member : members)
            if (bits & member.value)
                ShortString(member.name);
        Byte(0);
    }

private:
    void Grow(std::size_t count)
    {
        const std::size_t capacity = std::max(2 * capacity_, size_ + count);
        auto larger = std::make_unique<std::uint8_t[]>(capacity);
        std::memcpy(larger.get(), data_, size_);
        heap_ = std::move(larger);
        data_ = heap_.get();
        capacity_ = capacity;
    }

    std::array<std::uint8_t, 256> block_;
    std::unique_ptr<std::uint8_t[]> heap_;
    std::uint8_t* data_ = block_.data();
    std::size_t size_ = 0;
    std::size_t capacity_ = block_.size();
};

void WriteValue(RecordWriter& out, const PropertyRow& row, const TButton& tile)
{
    switch (row.kind) {
    case PropertyKind::Integer:
        out.Integer(row.get(tile));
        break;
    case PropertyKind::NamedInteger: {
        const std::int64_t value = row.get(tile);
        if (const NamedValue* named = FindValue(row.names, value))
            out.Identifier(named->name);
        else
            out.Integer(value);
        break;
    }
    case PropertyKind::Text:
        out.Text(row.getText(tile));
        break;
    case PropertyKind::Boolean:
    case PropertyKind::Flag:
        out.Boolean(row.get(tile) != 0);
        break;
    case PropertyKind::Enumeration:
        out.Identifier(row.names[static_cast<std::size_t>(row.get(tile))].name);
        break;
    case PropertyKind::Set:
        out.Set(row.names, row.get(tile));
        break;
    case PropertyKind::Link:
    case PropertyKind::Event:
    case PropertyKind::Object:
        break; // never written, or written as its members
    }
}

void WriteProperties(RecordWriter& out, std::span<const PropertyRow> table, const TButton& tile, std::string_view prefix)
{
    for (const PropertyRow& row : table) {
        if (!row.written || !row.written(tile))
            continue;
        if (row.kind == PropertyKind::Object) {
            const std::string objectPrefix = std::string(row.name) + ".";
            WriteProperties(out, row.members, tile, objectPrefix);
        } else {
            out.ShortString(prefix, row.name);
            WriteValue(out, row, tile);
        }
    }
}

// ---- Reading ----

[[noreturn]] void FailInvalidValue() { throw EReadError(msg::InvalidPropertyValue); }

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
    const auto is = [type](TValueType t) { return type == TypeByte(t); };
    std::int64_t value = 0;
    switch (row.kind) {
    case PropertyKind::Integer:
    case PropertyKind::NamedInteger:
        if (IsIntegerType(type))
            value = ReadIntegerPayload(in, type);
        else if (row.kind == PropertyKind::NamedInteger && is(TValueType::Identifier))
            value = ReadNamed(in, row.names);
        else
            FailInvalidValue();
        if (value < row.min || value > row.max)
            FailInvalidValue();
        row.set(tile, value);
        return;
    case PropertyKind::Text:
        if (!is(TValueType::String) && !is(TValueType::LongString))
            FailInvalidValue();
        row.setText(tile, ReadCountedPayload(in, type));
        return;
    case PropertyKind::Boolean:
        if (is(TValueType::False) || is(TValueType::True))
            value = is(TValueType::True);
        else if (is(TValueType::Identifier))
            value = ReadNamed(in, BooleanNames);
        else
            FailInvalidValue();
        row.set(tile, value);
        return;
    case PropertyKind::Enumeration:
        if (!is(TValueType::Identifier))
            FailInvalidValue();
        row.set(tile, ReadNamed(in, row.names));
        return;
    case PropertyKind::Set:
        if (!is(TValueType::Set))
            FailInvalidValue();
        while (const std::uint8_t length = in.Byte()) {
            const NamedValue* member = FindName(row.names, in.Bytes(length));
            if (!member)
                FailInvalidValue();
            value |= member->value;
        }
        row.set(tile, value);
        return;
    case PropertyKind::Link:
        // There are no components of the kinds a tile links to, so a name links to nothing.
        if (is(TValueType::Identifier))
            in.Skip(in.Byte());
        else if (!is(TValueType::Nil))
            FailInvalidValue();
        return;
    case PropertyKind::Event:
        if (!is(TValueType::Nil))
            FailInvalidValue();
        row.clear(tile);
        return;
    case PropertyKind::Object:
        // Only the object's sub-properties can be set; the object itself stays the tile's.
        FailInvalidValue();
    case PropertyKind::Flag:
        row.set(tile, is(TValueType::True));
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
    const std::vector<const TComponent*> windows = TopLevelWindowsHook(tile);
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

void WriteTileRecord(TStream& stream, const TSpielstein& tile)
{
    RecordWriter out;
    out.LittleEndian(Signature, 4);
    out.ShortString(tile.ClassName());
    out.ShortString(tile.Name());
    WriteProperties(out, TileProperties(), tile, {});
    out.Byte(0); // end of the property list
    out.Byte(0); // end of the child list: a tile holds no other components
    stream.WriteBuffer(out.Data(), static_cast<std::int64_t>(out.Size()));
}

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
