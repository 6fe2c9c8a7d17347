#pragma once
// The typed helpers that make the rows of a property table, one for each kind. Each asks for
// what its kind needs, so that a row without a way to read or set its value does not compile:
//
//     Row::Integer<&TControl::Left, &TControl::SetLeft>("Left", Always)
//
// A getter and a setter are members of the tile, or of the part of it that the last template
// argument names: OfFont or OfConstraints. A setter may also be a data member.

#include "savegame/TileProperties.h"

#include <functional>
#include <type_traits>
#include <utility>

// Where a row's getter and setter are members, and what setting one changes besides.
struct OfTile {
    static const TButton& Of(const TButton& tile) { return tile; }
    static TButton& Of(TButton& tile) { return tile; }
    static void Changed(TButton&) {}
};
// Setting any part of a tile's font gives the tile a font of its own, also when the value is
// the one the font already has.
struct OfFont {
    static const TFont& Of(const TButton& tile) { return tile.Font(); }
    static TFont& Of(TButton& tile) { return tile.Font(); }
    static void Changed(TButton& tile) { tile.SetParentFont(false); }
};
struct OfConstraints {
    static const TSizeConstraints& Of(const TButton& tile) { return tile.Constraints(); }
    static TSizeConstraints& Of(TButton& tile) { return tile.Constraints(); }
    static void Changed(TButton&) {}
};

namespace property_rows {

// The type that a setter takes.
template <class Member>
struct SetterOf;
template <class C, class Value>
struct SetterOf<void (C::*)(Value)> {
    using Type = std::remove_cvref_t<Value>;
};
template <class C, class Value>
struct SetterOf<Value C::*> {
    using Type = Value;
};

template <auto Getter, class Part>
std::int64_t GetNumber(const TButton& tile)
{
    return static_cast<std::int64_t>(std::invoke(Getter, Part::Of(tile)));
}

template <auto Setter, class Part>
void SetNumber(TButton& tile, std::int64_t value)
{
    using Type = typename SetterOf<decltype(Setter)>::Type;
    if constexpr (std::is_member_object_pointer_v<decltype(Setter)>)
        Part::Of(tile).*Setter = static_cast<Type>(value);
    else
        (Part::Of(tile).*Setter)(static_cast<Type>(value));
    Part::Changed(tile);
}

template <auto Getter, class Part>
const std::string& GetText(const TButton& tile)
{
    return std::invoke(Getter, Part::Of(tile));
}

template <auto Setter, class Part>
void SetText(TButton& tile, std::string&& value)
{
    (Part::Of(tile).*Setter)(std::move(value));
    Part::Changed(tile);
}

template <auto Handler>
void ClearHandler(TButton& tile)
{
    tile.*Handler = nullptr;
}

} // namespace property_rows

inline constexpr WrittenTest Never = nullptr;

struct Row {
    template <auto Getter, auto Setter, class Part = OfTile>
    static constexpr PropertyRow Integer(std::string_view name, WrittenTest written, ValueRange range = {})
    {
        PropertyRow row = Numeric<Getter, Setter, Part>(name, PropertyKind::Integer, written);
        row.range = range;
        return row;
    }
    template <auto Getter, auto Setter, class Part = OfTile>
    static constexpr PropertyRow NamedInteger(std::string_view name, WrittenTest written,
        std::span<const NamedValue> names, ValueRange range = {})
    {
        PropertyRow row = Numeric<Getter, Setter, Part>(name, PropertyKind::NamedInteger, written);
        row.names = names;
        row.range = range;
        return row;
    }
    template <auto Getter, auto Setter, class Part = OfTile>
    static constexpr PropertyRow Text(std::string_view name, WrittenTest written)
    {
        PropertyRow row(name, PropertyKind::Text, written);
        row.text = {&property_rows::GetText<Getter, Part>, &property_rows::SetText<Setter, Part>};
        return row;
    }
    template <auto Getter, auto Setter, class Part = OfTile>
    static constexpr PropertyRow Boolean(std::string_view name, WrittenTest written)
    {
        return Numeric<Getter, Setter, Part>(name, PropertyKind::Boolean, written);
    }
    template <auto Getter, auto Setter, class Part = OfTile>
    static constexpr PropertyRow Enumeration(std::string_view name, WrittenTest written, std::span<const NamedValue> names)
    {
        PropertyRow row = Numeric<Getter, Setter, Part>(name, PropertyKind::Enumeration, written);
        row.names = names;
        return row;
    }
    template <auto Getter, auto Setter, class Part = OfTile>
    static constexpr PropertyRow Set(std::string_view name, WrittenTest written, std::span<const NamedValue> members)
    {
        PropertyRow row = Numeric<Getter, Setter, Part>(name, PropertyKind::Set, written);
        row.names = members;
        return row;
    }
    template <auto Getter, auto Setter>
    static constexpr PropertyRow Flag(std::string_view name, WrittenTest written)
    {
        return Numeric<Getter, Setter, OfTile>(name, PropertyKind::Flag, written);
    }
    // Never written: the tile links to nothing.
    static constexpr PropertyRow Link(std::string_view name) { return PropertyRow(name, PropertyKind::Link, Never); }
    // Never written: a handler is not saved.
    template <auto Handler>
    static constexpr PropertyRow Event(std::string_view name)
    {
        PropertyRow row(name, PropertyKind::Event, Never);
        row.clear = &property_rows::ClearHandler<Handler>;
        return row;
    }
    static constexpr PropertyRow Object(std::string_view name, WrittenTest written, std::span<const PropertyRow> members)
    {
        PropertyRow row(name, PropertyKind::Object, written);
        row.members = members;
        return row;
    }

private:
    template <auto Getter, auto Setter, class Part>
    static constexpr PropertyRow Numeric(std::string_view name, PropertyKind kind, WrittenTest written)
    {
        PropertyRow row(name, kind, written);
        row.number = {&property_rows::GetNumber<Getter, Part>, &property_rows::SetNumber<Setter, Part>};
        return row;
    }
};
