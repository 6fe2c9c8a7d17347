/*
 * Pieces records together from byte parts and runs the tile writer and reader, turning a failed
 * read into a value. Record wraps properties in Head and Tail; the ReadFailure for bytes goes
 * through a stream.
 */
#include "support/game/Records.h"

#include "platform/streams/Stream.h"
#include "savegame/TileRecord.h"

#include <stdexcept>

namespace record {

// One byte holds the length, so the text may have at most 255 bytes.
Bytes Short(std::string_view text) { return Bytes{static_cast<std::uint8_t>(text.size())} + Raw(text); }

Bytes Head(std::string_view name, std::string_view className) { return Raw("TPF0") + Short(className) + Short(name); }

Bytes Tail() { return Bytes{0, 0}; }

Bytes Record(const Bytes& properties, std::string_view name) { return Head(name) + properties + Tail(); }

Bytes Written(const TSpielstein& tile)
{
    TMemoryStream stream;
    WriteTileRecord(stream, tile);
    // Position and size are equal only when the writer stopped at the end of what it wrote.
    if (stream.Position() != stream.Size())
        throw std::logic_error("the writer left the stream before the end of the record");
    return stream.Bytes();
}

std::optional<Failure> ReadFailure(TStream& stream, TSpielstein& tile)
{
    return FailureOf([&] { ReadTileRecord(stream, tile); });
}

std::optional<Failure> ReadFailure(const Bytes& bytes, TSpielstein& tile)
{
    TMemoryStream stream(bytes);
    return ReadFailure(stream, tile);
}

Failure Framed(std::string_view path, std::string_view inner, std::string_view who)
{
    return {"EReadError", "Fehler beim Lesen von " + std::string(who) + "." + std::string(path) + ": " + std::string(inner)};
}

} // namespace record
