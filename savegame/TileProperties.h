#pragma once
// The properties that a tile record can hold, as one table of descriptors in the order in which
// the writer visits them. The writer walks the table; the reader finds a row by its name,
// without regard to case. Font and Constraints are rows that hold an object: their own tables
// list the sub-properties, which stand in the record at the place of their object.

#include "platform/Button.h"

#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>

enum class PropertyKind {
    Integer, // any integer form; written in the smallest
    NamedInteger, // an integer form, or an identifier from `names`; written by name where it has one
    Text, // string or long string; written as a string up to 255 bytes
    Boolean, // false, true, or an identifier "False" or "True"
    Enumeration, // an identifier from `names`
    Set, // a set of members from `names`, each a bit
    Link, // nil or an identifier; the tile links to nothing either way
    Event, // nil, which removes the handler
    Object, // holds an object whose sub-properties are `members`; no value of its own
    Flag, // IsControl: a true byte sets it, any other single byte clears it
};

struct NamedValue {
    std::string_view name;
    std::int32_t value;
};

struct PropertyRow {
    std::string_view name;
    PropertyKind kind;
    // Whether the writer writes the property; nullptr for one that is never written.
    bool (*written)(const TButton&) = nullptr;
    // Integer, NamedInteger, Boolean, Enumeration, Set and Flag: the value as a number (an
    // enumeration by its index, a set by its bits).
    std::int64_t (*get)(const TButton&) = nullptr;
    void (*set)(TButton&, std::int64_t) = nullptr;
    // Text.
    const std::string& (*getText)(const TButton&) = nullptr;
    void (*setText)(TButton&, const std::string&) = nullptr;
    // Event.
    void (*clear)(TButton&) = nullptr;
    // The names of an enumeration (its values are their indices), of a set's members (their
    // values are bits), of the named values of a NamedInteger, in the order they are written.
    std::span<const NamedValue> names = {};
    // The values that the property can hold; others are refused when read.
    std::int64_t min = std::numeric_limits<std::int32_t>::min();
    std::int64_t max = std::numeric_limits<std::int32_t>::max();
    std::span<const PropertyRow> members = {};
};

// The tile's properties, in record order.
std::span<const PropertyRow> TileProperties();

// The row of that name in the table, compared without regard to the case of A to Z. The
// search begins at row `from` and wraps around: records list their properties in table
// order, so a reader that starts behind the row it found last mostly hits at once.
const PropertyRow* FindProperty(std::span<const PropertyRow> table, std::string_view name, std::size_t from = 0);
// The entry of that name, compared likewise; and the first entry that holds the value.
const NamedValue* FindName(std::span<const NamedValue> names, std::string_view name);
const NamedValue* FindValue(std::span<const NamedValue> names, std::int64_t value);
