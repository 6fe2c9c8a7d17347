#pragma once
// The program icon's design at any size, for the desktop's icon theme: the 32 × 32 icon as the
// window shows it, the same shapes drawn smoothly at other sizes, and as a scalable SVG.

#include "Raster.h"

#include <string>

// The icon at size × size pixels. At 32 it is the window's icon, pixel for pixel.
Image8 DrawProgramIcon(int size);

// The same design as an SVG document on a 32-unit grid.
std::string ProgramIconSvg();
