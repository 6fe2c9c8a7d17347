#pragma once
// The window's three pictures and the program icon, drawn from scratch. Each picture is drawn
// at its designed size times the scale (1 or 2): the same scene, with that much more detail.

#include "Encoders.h"
#include "Raster.h"

// 666 × 428: a photograph of the board at a slant with a diagonal row of tiles.
Image8 MakeBackgroundPicture(int scale = 1);
// 606 × 64: a photographic strip with the title over a rule and a framed white panel.
Image8 MakeTitleBanner(int scale = 1);
// 595 × 319: the grey and white checkerboard over a black line and the button strip.
Image8 MakeBoardPicture(int scale = 1);
// 32 × 32, 16 colours: a rounded outline around four silver squares set as a diamond.
IndexedImage MakeProgramIcon();
