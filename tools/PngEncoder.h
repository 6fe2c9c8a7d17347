#pragma once
// Writing a finished picture as a PNG file: 8-bit RGB, no alpha, compressed with zlib.

#include "Encoders.h"

Bytes EncodePng(const Image8& image);
