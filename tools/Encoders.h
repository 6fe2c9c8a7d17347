#pragma once
// Writing the finished pictures: JPEG through libjpeg, the icon as a 16-colour BMP.

#include "Raster.h"

#include <array>
#include <cstdint>
#include <vector>

using Bytes = std::vector<unsigned char>;

// A baseline JFIF file, three components without chroma subsampling (thin lines and small
// letters keep their colour edges), accurate integer DCT and optimised Huffman tables.
Bytes EncodeJpeg(const Image8& image, int quality);

struct IndexedImage {
    int width = 0;
    int height = 0;
    std::array<std::array<unsigned char, 3>, 16> palette{}; // r, g, b
    std::vector<unsigned char> indices;                      // rows top to bottom
};

// An uncompressed 4-bit BMP with a full 16-entry palette and no alpha.
Bytes EncodeBmp4(const IndexedImage& image);

// An uncompressed 24-bit BMP.
Bytes EncodeBmp24(const Image8& image);
