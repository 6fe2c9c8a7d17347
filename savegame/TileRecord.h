#pragma once
// A tile in the save file: the tile record, written from a tile and read into an existing one.
// A record holds a signature, the class and component names, the tile's properties as name
// and typed value pairs, and an empty list of child records.

#include "platform/Stream.h"
#include "tiles/Spielstein.h"

#include <vector>

// Writes the tile's record at the stream's position and leaves the stream after its last byte.
// The tile is only read. Fails with EWriteError "Stream-Write-Fehler" when the stream takes
// fewer bytes than the record has.
void WriteTileRecord(TStream& stream, const TSpielstein& tile);

// Reads the record at the stream's position into the tile and returns the tile. On success the
// stream stands on the first byte after the record. A failure raises EReadError,
// EComponentError or EClassNotFound; the tile then keeps every property read before it and
// stays in its loading state.
TSpielstein& ReadTileRecord(TStream& stream, TSpielstein& tile);

// The program's top-level windows. A component name read from a record that one of them bears
// gets "_1", "_2" and so on appended until none does, so that a tile never takes a window's
// name. The application will set this hook to its list of windows; until then the default,
// TopLevelWindowsAmongOwners, finds them in the tile's owner chain.
using TopLevelWindowsFunction = std::vector<const TComponent*> (*)(const TComponent& tile);
extern TopLevelWindowsFunction TopLevelWindowsHook;

// Every owner in the tile's owner chain that is a windowed control without a parent: for a
// tile of this program, the main window.
std::vector<const TComponent*> TopLevelWindowsAmongOwners(const TComponent& tile);
