#pragma once
// What a camera and its film do to the light of a scene: the lens's depth of field and
// softness, its falloff towards the corners and a touch of colour fringing, highlights that
// bloom, the film's tone curve, and grain.

#include "Raster.h"

#include <cstdint>
#include <vector>

struct PhotoLook {
    double exposure = 1.0;
    double focusDepth = 10.0; // distance along the axis that is sharp
    double blurScale = 3.0;   // circle of confusion in pixels, per unit of |1 - focus/depth|
    double maxBlur = 4.0;
    double softness = 0.55;   // lens blur everywhere, as a Gaussian sigma in pixels
    double bloom = 0.06;
    double bloomSigma = 7.0;
    double bloomThreshold = 0.7;
    double centreX = 0.0;     // optical centre and focal length in pixels, for the falloff
    double centreY = 0.0;
    double focal = 600.0;
    double extraFalloff = 0.25;
    double fringe = 0.35;     // red and blue shift in pixels at the far corner
    double grain = 0.016;     // deviation in sRGB units
    double colourGrain = 0.35; // share of the grain that differs per channel
    std::uint64_t seed = 1;
};

// Lens and tone: from scene light (with per-pixel depth) to sRGB values in 0..1.
Canvas Develop(const Canvas& light, const std::vector<float>& depth, const PhotoLook& look);

// Film grain on top of finished sRGB values, then 8 bits a channel.
Image8 PrintWithGrain(const Canvas& srgb, const PhotoLook& look);
