#pragma once
// Dragging a tile: the press keeps the grab point, each move puts the tile so that the grab
// point lies under the pointer again, the release ends the drag.

class TControl;

// Moves the control by the pointer's distance from the grab point, both in the control's own
// coordinates: first across, then down, so that the grab point lies under the pointer again.
// A place beyond the int range stops at its end.
void FollowPointer(TControl& control, int X, int Y, int XStart, int YStart);
