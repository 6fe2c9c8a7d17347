#pragma once
// The properties that a tile record can hold, as one table of descriptors in the order in which
// the writer visits them. The writer walks the table; the reader finds a row by its name,
// without regard to case. Font and Constraints are rows that hold an object: their own tables
// list the sub-properties, which stand in the record at the place of their object.
//
// A row is made only by the typed helpers of PropertyRows.h, one for each kind, each of which
// asks for exactly what its kind needs; the value grammar says which type bytes a kind accepts.

#include "platform/controls/Button.h"
#include "savegame/ValueGrammar.h"

#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>

struct NamedValue {
    std::string_view name;
    std::int32_t value;
};

// Whether the writer writes the property of this tile.
using WrittenTest = bool (*)(const TButton& tile);

// A value held as a number: an integer, a Boolean or flag, an enumeration by its index, a set by
// its bits.
struct NumberAccess {
    std::int64_t (*get)(const TButton& tile) = nullptr;
    void (*set)(TButton& tile, std::int64_t value) = nullptr;
};

// The value read is handed over, not copied: a caption may be as long as the file.
struct TextAccess {
    const std::string& (*get)(const TButton& tile) = nullptr;
    void (*set)(TButton& tile, std::string&& value) = nullptr;
};

// The values that an integer property can hold; others are refused when read.
struct ValueRange {
    std::int64_t min = std::numeric_limits<std::int32_t>::min();
    std::int64_t max = std::numeric_limits<std::int32_t>::max();
};

class PropertyRow {
public:
    std::string_view name;
    PropertyKind kind;
    // nullptr for a property that is never written.
    WrittenTest written = nullptr;
    // Integer, NamedInteger, Boolean, Enumeration, Set and Flag.
    NumberAccess number;
    // Text.
    TextAccess text;
    // Event: removes the handler.
    void (*clear)(TButton& tile) = nullptr;
    // The names of an enumeration (its values are their indices), of a set's members (their
    // values are bits), of the named values of a NamedInteger, in the order they are written.
    std::span<const NamedValue> names;
    ValueRange range;
    // Object: the rows of its sub-properties.
    std::span<const PropertyRow> members;

private:
    friend struct Row;
    constexpr PropertyRow(std::string_view name, PropertyKind kind, WrittenTest written)
        : name(name), kind(kind), written(written)
    {
    }
};

// The tile's properties, in record order.
std::span<const PropertyRow> TileProperties();

// The row of that name in the table, compared without regard to the case of A to Z. Row
// `from` is tried first: records list their properties in table order, so a reader that asks
// for the row behind the one it found last mostly hits at once; any other name is looked up
// among the rows ordered by name.
const PropertyRow* FindProperty(std::span<const PropertyRow> table, std::string_view name, std::size_t from = 0);
// The entry of that name, compared likewise; and the first entry that holds the value.
const NamedValue* FindName(std::span<const NamedValue> names, std::string_view name);
const NamedValue* FindValue(std::span<const NamedValue> names, std::int64_t value);
