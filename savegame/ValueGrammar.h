#pragma once
// The value grammar of a saved component: one type byte, then a payload whose shape the type
// byte fixes. Reading, skipping and writing all take the shapes from the one table below, and
// the reader takes from the second table which type bytes a property of each kind accepts.

#include <cstddef>
#include <cstdint>
#include <initializer_list>

// "TPF0" read as a little-endian number: the first four bytes of every saved component.
inline constexpr std::uint32_t Signature = 0x30465054;
// The longest name or string that a length byte can count.
inline constexpr std::size_t MaxShortString = 255;

enum class TValueType : std::uint8_t {
    EndOfList,
    List,
    Int8,
    Int16,
    Int32,
    Extended,
    String,
    Identifier,
    False,
    True,
    Bytes,
    Set,
    LongString,
    Nil,
    Collection,
    Single,
    Currency,
    Date,
    WideString,
    Int64,
};
inline constexpr int ValueTypeCount = 20;

enum class PayloadShape : std::uint8_t {
    None, // nothing follows the type byte
    Fixed, // `size` bytes
    Counted, // a little-endian count of `size` bytes, then count times `unit` bytes
    Names, // short strings up to an empty one
    Values, // values up to an end-of-list byte
    Items, // collection items up to an end-of-list byte: [integer value] list byte, property list
};

struct PayloadLayout {
    PayloadShape shape;
    std::uint8_t size = 0;
    std::uint8_t unit = 0;
};

inline constexpr PayloadLayout PayloadLayouts[ValueTypeCount] = {
    {PayloadShape::None}, // end of list
    {PayloadShape::Values}, // list
    {PayloadShape::Fixed, 1}, // int8
    {PayloadShape::Fixed, 2}, // int16
    {PayloadShape::Fixed, 4}, // int32
    {PayloadShape::Fixed, 10}, // extended: 80-bit x87 float
    {PayloadShape::Counted, 1, 1}, // string
    {PayloadShape::Counted, 1, 1}, // identifier
    {PayloadShape::None}, // false
    {PayloadShape::None}, // true
    {PayloadShape::Counted, 4, 1}, // bytes
    {PayloadShape::Names}, // set
    {PayloadShape::Counted, 4, 1}, // long string
    {PayloadShape::None}, // nil
    {PayloadShape::Items}, // collection
    {PayloadShape::Fixed, 4}, // single
    {PayloadShape::Fixed, 8}, // currency
    {PayloadShape::Fixed, 8}, // date
    {PayloadShape::Counted, 4, 2}, // wide string: UTF-16 code units
    {PayloadShape::Fixed, 8}, // int64
};

constexpr std::uint8_t TypeByte(TValueType type) { return static_cast<std::uint8_t>(type); }
constexpr bool IsDefinedType(std::uint8_t type) { return type < ValueTypeCount; }
constexpr bool IsIntegerType(std::uint8_t type)
{
    return type == TypeByte(TValueType::Int8) || type == TypeByte(TValueType::Int16)
        || type == TypeByte(TValueType::Int32);
}

// What a property holds, and so which values it takes and how it is written.
enum class PropertyKind : std::uint8_t {
    Integer, // any integer form; written in the smallest
    NamedInteger, // an integer form, or an identifier from the row's names; written by name where it has one
    Text, // string or long string; written as a string up to 255 bytes
    Boolean, // false, true, or an identifier "False" or "True"
    Enumeration, // an identifier from the row's names
    Set, // a set of members from the row's names, each a bit
    Link, // nil or an identifier; the tile links to nothing either way
    Event, // nil, which removes the handler
    Object, // holds an object whose sub-properties are the row's members; no value of its own
    Flag, // IsControl: a true byte sets it, any other single byte clears it
};
inline constexpr int PropertyKindCount = 10;

// The type bytes that a property kind accepts; any other fails as an invalid value.
struct AcceptedTypes {
    std::uint32_t defined = 0; // one bit for each defined type byte
    bool anyByte = false; // every byte, also those that are no defined type
};

constexpr std::uint32_t TypeBits(std::initializer_list<TValueType> types)
{
    std::uint32_t bits = 0;
    for (TValueType type : types)
        bits |= std::uint32_t{1} << TypeByte(type);
    return bits;
}

inline constexpr AcceptedTypes KindAccepts[PropertyKindCount] = {
    {TypeBits({TValueType::Int8, TValueType::Int16, TValueType::Int32})}, // integer
    {TypeBits({TValueType::Int8, TValueType::Int16, TValueType::Int32, TValueType::Identifier})}, // named integer
    {TypeBits({TValueType::String, TValueType::LongString})}, // text
    {TypeBits({TValueType::False, TValueType::True, TValueType::Identifier})}, // boolean
    {TypeBits({TValueType::Identifier})}, // enumeration
    {TypeBits({TValueType::Set})}, // set
    {TypeBits({TValueType::Identifier, TValueType::Nil})}, // link
    {TypeBits({TValueType::Nil})}, // event
    {}, // object: only its sub-properties take values
    {0, true}, // flag: one byte, whatever it is
};

constexpr bool Accepts(PropertyKind kind, std::uint8_t type)
{
    const AcceptedTypes& accepted = KindAccepts[static_cast<int>(kind)];
    return accepted.anyByte || (IsDefinedType(type) && (accepted.defined >> type & 1u));
}
