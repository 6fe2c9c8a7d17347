#pragma once
// Tile records as the tests and the fuzzer piece them together, write and read them: the parts
// of a record, the record the writer makes of a tile, the failure that a read ends in, and the
// worked records of a fresh deal.

#include "support/Bytes.h"
#include "support/Failure.h"

#include <optional>
#include <string>
#include <string_view>

class TSpielstein;
class TStream;

namespace record {

// A length byte, then the text.
Bytes Short(std::string_view text);
// Signature, class name and component name.
Bytes Head(std::string_view name = "", std::string_view className = "TSpielstein");
// The end of the property list and the empty child list.
Bytes Tail();
// A whole record with the given property bytes.
Bytes Record(const Bytes& properties, std::string_view name = "");

// The tile's record, as the writer puts it into an empty memory stream. Throws
// std::logic_error if the writer leaves the stream anywhere but behind the record.
Bytes Written(const TSpielstein& tile);

// The failure that reading the record into the tile ends in, if any.
std::optional<Failure> ReadFailure(TStream& stream, TSpielstein& tile);
std::optional<Failure> ReadFailure(const Bytes& bytes, TSpielstein& tile);

// The read failure that names the property on the path of the component `who`.
Failure Framed(std::string_view path, std::string_view inner, std::string_view who = "TSpielstein");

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
