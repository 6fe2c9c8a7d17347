#pragma once
// The saved game: every tile of a window in a file, and the tiles of that file back onto the
// window in place of those there.

#include "tiles/Tiles.h"

#include <string>

class TComponent;
class TProgressBox;
class TStream;
class TWinControl;

// Writes the record of every tile that the window owns, in component-list order, to a new file
// of that name that replaces the old one only once all of it is on disk. A failure raises
// EFCreateError or EWriteError and leaves the old file as it was.
void SaveTiles(const TComponent& window, const std::string& fileName);

// Opens the file, then removes every tile of the window and reads one tile from each record up
// to the end of the file, gives it its handlers and shows it on the window. A file that does
// not open raises EFOpenError and costs the window nothing; a record that fails raises its
// failure and its tile goes at once, while the tiles read before it stay. A long load shows its
// progress; cancelling it stops after the last whole tile, as if the file ended there, and
// cancelling while the old tiles go stops the removal and reads no record.
void LoadTiles(TWinControl& window, const std::string& fileName, const TileHandlerBinding& bindHandlers);

// The two halves of the above without the file: the record of every tile of the window written
// at the stream's position; and the tiles of the records from the stream's position to its end
// read onto the window, after those there, each shown as it is read.
void WriteTiles(const TComponent& window, TStream& stream);
// Given a progress box, the reading tells it how far it has come, also within a long record, and
// stops once it is cancelled: after the last whole tile, the tile half read going with its record.
void ReadTiles(TWinControl& window, TStream& stream, const TileHandlerBinding& bindHandlers,
    TProgressBox* progress = nullptr);
