#pragma once
// Decoding of the window's JPEG pictures with libjpeg.

#include <QByteArray>
#include <QImage>

#include <vector>

// Decodes a whole JPEG file at full size and full quality (accurate integer DCT, smooth
// chroma upsampling, no scaling) into a Format_RGB32 image. Throws EInvalidGraphic for
// anything libjpeg cannot decode cleanly, including data that it would only patch up with
// a warning (a truncated or damaged file), so that a damaged picture never shows half grey.
QImage DecodeJpeg(const QByteArray& bytes);

// Starts decoding pictures, each on a thread of its own; DecodeJpeg on the same bytes (the same
// data, not a copy of it) then waits for that result instead of decoding again. Pictures
// already being decoded ahead are not started again. A form being shown uses it, so that its
// pictures decode while its window is made and mapped, and the window waits only for the
// largest of them.
void PrefetchJpegs(std::vector<QByteArray> pictures);
