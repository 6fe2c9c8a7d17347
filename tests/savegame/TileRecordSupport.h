#pragma once
// Helpers for the tile record tests: bytes written as hex or pieced together from the parts
// of a record, a window that owns the tiles, and the failure that a read ends in.

#include "platform/Exceptions.h"
#include "platform/Form.h"
#include "platform/Stream.h"
#include "savegame/TileRecord.h"
#include "tiles/Spielstein.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace record {

using Bytes = std::vector<std::uint8_t>;

// "54 50 46 30" -> the four bytes.
inline Bytes Hex(std::string_view text)
{
    Bytes out;
    std::istringstream in{std::string(text)};
    for (std::string byte; in >> byte;)
        out.push_back(static_cast<std::uint8_t>(std::stoul(byte, nullptr, 16)));
    return out;
}

inline std::string ToHex(const Bytes& bytes)
{
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (std::uint8_t b : bytes) {
        if (!out.empty())
            out += ' ';
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

inline Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline Bytes Raw(std::string_view text) { return Bytes(text.begin(), text.end()); }
inline Bytes Short(std::string_view text) { return Bytes{static_cast<std::uint8_t>(text.size())} + Raw(text); }
inline Bytes Repeat(std::uint8_t byte, std::size_t count) { return Bytes(count, byte); }

// Signature, class name and component name.
inline Bytes Head(std::string_view name = "", std::string_view className = "TSpielstein")
{
    return Raw("TPF0") + Short(className) + Short(name);
}
// The end of the property list and the empty child list.
inline Bytes Tail() { return Bytes{0, 0}; }
// A whole record with the given property bytes.
inline Bytes Record(const Bytes& properties, std::string_view name = "") { return Head(name) + properties + Tail(); }

inline Bytes Written(const TSpielstein& tile)
{
    TMemoryStream stream;
    WriteTileRecord(stream, tile);
    return stream.Bytes();
}

// The class and text of the failure that reading the bytes into the tile ends in.
struct Failure {
    std::string className;
    std::string text;
    bool operator==(const Failure&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const Failure& f) { return out << f.className << ": " << f.text; }

inline std::optional<Failure> ReadFailure(TStream& stream, TSpielstein& tile)
{
    try {
        ReadTileRecord(stream, tile);
    } catch (const Exception& e) {
        return Failure{e.ClassName(), e.Message()};
    }
    return std::nullopt;
}
inline std::optional<Failure> ReadFailure(const Bytes& bytes, TSpielstein& tile)
{
    TMemoryStream stream(bytes);
    return ReadFailure(stream, tile);
}

inline Failure Framed(std::string_view path, std::string_view inner, std::string_view who = "TSpielstein")
{
    return {"EReadError", "Fehler beim Lesen von " + std::string(who) + "." + std::string(path) + ": " + std::string(inner)};
}

// A stream that hands out one byte for every read, as a stream may before its end.
class TrickleStream : public TMemoryStream {
public:
    using TMemoryStream::TMemoryStream;
    std::int64_t Read(void* buffer, std::int64_t count) override
    {
        return TMemoryStream::Read(buffer, count > 0 ? 1 : count);
    }
};

// The main window of the program as far as records care: a top-level form named Lettrino1
// that owns the tiles.
class TileRecordTest : public ::testing::Test {
protected:
    TileRecordTest() { window->SetName("Lettrino1"); }

    TSpielstein& NewTile() { return *new TSpielstein(window.get()); }
    // A tile that joins the window after `before` other buttons, so that it has that tab place.
    TSpielstein& TileAtTabPlace(int before)
    {
        for (int i = 0; i < before; ++i)
            (new TButton(window.get()))->SetParent(window.get());
        TSpielstein& tile = NewTile();
        tile.SetParent(window.get());
        return tile;
    }

    std::unique_ptr<TForm> window = std::make_unique<TForm>(nullptr);
};

// The records of the first and the twentieth tile of a fresh deal, and of a new tile.
inline const Bytes FirstTileOfDeal = Hex(
    "54 50 46 30 0B 54 53 70 69 65 6C 73 74 65 69 6E 00 04 4C 65 66 74 02 1E 03 54 6F 70 02 1E"
    " 05 57 69 64 74 68 02 1E 06 48 65 69 67 68 74 02 1E 07 43 61 70 74 69 6F 6E 06 01 41"
    " 08 54 61 62 4F 72 64 65 72 02 05 00 00");
inline const Bytes TwentiethTileOfDeal = Hex(
    "54 50 46 30 0B 54 53 70 69 65 6C 73 74 65 69 6E 00 04 4C 65 66 74 03 58 02 03 54 6F 70 02 1E"
    " 05 57 69 64 74 68 02 1E 06 48 65 69 67 68 74 02 1E 07 43 61 70 74 69 6F 6E 06 01 51"
    " 08 54 61 62 4F 72 64 65 72 02 18 00 00");
inline const Bytes NewTileRecord = Hex(
    "54 50 46 30 0B 54 53 70 69 65 6C 73 74 65 69 6E 00 04 4C 65 66 74 02 00 03 54 6F 70 02 00"
    " 05 57 69 64 74 68 02 4B 06 48 65 69 67 68 74 02 19 00 00");

} // namespace record
