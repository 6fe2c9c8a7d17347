#pragma once
// What the commands that make and remove tiles share: how a new tile gets its handlers, and
// taking every tile off a window.

#include <functional>

class TComponent;
class TProgressBox;
class TSpielstein;

// Gives a new tile its mouse handlers. The window that deals or loads the tile passes one in,
// so that this folder needs to know nothing of it.
using TileHandlerBinding = std::function<void(TSpielstein& tile)>;

// What a box says while tiles are being removed.
inline constexpr const char* kRemovingTiles = "Spielsteine werden entfernt …";

// Destroys every tile that the owner owns, walking its component list from the last entry down.
// A long removal shows its progress, in the given box or in one of its own; once the box is
// cancelled, the removal stops, leaving the tiles not yet reached.
void RemoveAllTiles(TComponent& owner, TProgressBox* progress = nullptr);
