#pragma once
// Moving a tile by keys: Ctrl+arrow by its own width (left, right) or height (up, down), so that
// tiles line up edge to edge as a dealt row does; Ctrl+Shift+arrow by one pixel. Unlike a drag,
// a key never takes a tile out of the client area, so that a player who cannot see it cannot
// lose it; a tile already partly outside comes back in freely.

#include "platform/forms/KeyRouter.h"

class TControl;

// The new place along one axis of a control at place with the given size, moved by step (either
// sign) within an area from 0 to area: a step that would take it past an edge stops at that
// edge, and one that leads further out from where it already is moves nothing.
int SteppedWithin(int place, int size, int step, int area);

// Moves the control one step the arrow's way within a client area of the given size: by a pixel
// with Shift, else by its own width or height. Only Left or Top changes, as a drag changes them.
void MoveByKey(TControl& control, TArrowKey key, bool onePixel, int areaWidth, int areaHeight);
