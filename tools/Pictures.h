#pragma once
// The window's three pictures and the program icon, drawn from scratch.

#include "Encoders.h"
#include "Raster.h"

// 666 × 428: a photograph of the board at a slant with a diagonal row of tiles.
Image8 MakeBackgroundPicture();
// 606 × 64: a photographic strip with the title over a rule and a framed white panel.
Image8 MakeTitleBanner();
// 595 × 319: the grey and white checkerboard over a black line and the button strip.
Image8 MakeBoardPicture();
// 32 × 32, 16 colours: a rounded outline around four silver squares set as a diamond.
IndexedImage MakeProgramIcon();
