// Writing a tile record: the writer walks the property table in its order and writes each row
// whose written test holds, an object as its sub-properties under the object's name.

#include "savegame/RecordWriter.h"
#include "savegame/TileProperties.h"
#include "savegame/TileRecord.h"

#include <string>
#include <string_view>

namespace {

void WriteValue(RecordWriter& out, const PropertyRow& row, const TButton& tile)
{
    switch (row.kind) {
    case PropertyKind::Integer:
        out.Integer(row.number.get(tile));
        break;
    case PropertyKind::NamedInteger: {
        const std::int64_t value = row.number.get(tile);
        if (const NamedValue* named = FindValue(row.names, value))
            out.Identifier(named->name);
        else
            out.Integer(value);
        break;
    }
    case PropertyKind::Text:
        out.Text(row.text.get(tile));
        break;
    case PropertyKind::Boolean:
    case PropertyKind::Flag:
        out.Boolean(row.number.get(tile) != 0);
        break;
    case PropertyKind::Enumeration:
        out.Identifier(row.names[static_cast<std::size_t>(row.number.get(tile))].name);
        break;
    case PropertyKind::Set:
        out.Set(row.names, row.number.get(tile));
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

} // namespace

void WriteTileRecord(TStream& stream, const TSpielstein& tile)
{
    RecordWriter out(stream);
    out.LittleEndian(Signature, 4);
    out.ShortString(tile.ClassName());
    out.ShortString(tile.Name());
    WriteProperties(out, TileProperties(), tile, {});
    out.Byte(0); // end of the property list
    out.Byte(0); // end of the child list: a tile holds no other components
    out.Flush();
}
