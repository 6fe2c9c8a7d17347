#pragma once
// The saved game: every tile of a window in a file, and the tiles of that file back onto the
// window in place of those there.

#include "tiles/Tiles.h"

#include <string>

class TComponent;
class TWinControl;

// Writes the record of every tile that the window owns, in component-list order, to a new file
// of that name that replaces the old one only once all of it is on disk. A failure raises
// EFCreateError or EWriteError and leaves the old file as it was.
void SaveTiles(const TComponent& window, const std::string& fileName);

// Opens the file, then removes every tile of the window and reads one tile from each record up
// to the end of the file, gives it its handlers and shows it on the window. A file that does
// not open raises EFOpenError and costs the window nothing; a record that fails raises its
// failure and its tile goes at once, while the tiles read before it stay.
void LoadTiles(TWinControl& window, const std::string& fileName, const TileHandlerBinding& bindHandlers);
