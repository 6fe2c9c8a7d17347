#pragma once
// A tile in the save file: the tile record, written from a tile (TileRecordWriter.cpp) and read
// into an existing one (TileRecordReader.cpp), both over the one property table.
// A record holds a signature, the class and component names, the tile's properties as name
// and typed value pairs, and an empty list of child records.

#include "platform/streams/Stream.h"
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

// A component name read from a record that a top-level window bears (compared without regard
// to case) gets "_1", "_2" and so on appended until none does, so that a tile never takes a
// window's name. The top-level windows are those found here: every owner in the tile's owner
// chain that is a windowed control without a parent; for a tile of this program, the main
// window.
std::vector<const TComponent*> TopLevelWindowsAmongOwners(const TComponent& tile);
