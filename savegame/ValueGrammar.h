#pragma once
// The value grammar of a saved component: one type byte, then a payload whose shape the type
// byte fixes. Reading, skipping and writing all take the shapes from the one table below.

#include <cstdint>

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
