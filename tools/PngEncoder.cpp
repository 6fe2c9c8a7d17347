/*
 * Builds a complete PNG in memory. EncodePng gathers the rows into one buffer, compresses it with
 * zlib, and appends the signature and three chunks in the order that the format requires. PutChunk
 * frames each chunk, using PutBigEndian for its length and checksum.
 */
#include "PngEncoder.h"

#include <zlib.h>

#include <stdexcept>
#include <string>

namespace {

// Most significant byte first, as PNG demands: 666 is written as 0, 0, 2, 154.
void PutBigEndian(Bytes& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<unsigned char>(v >> shift));
}

// A chunk: length, type, data, and the CRC of type and data.
void PutChunk(Bytes& out, const char* type, const Bytes& data)
{
    PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
    // Marked after the length, which the checksum must leave out. An offset stays valid when the
    // inserts below reallocate the buffer.
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
    PutBigEndian(out, static_cast<std::uint32_t>(crc));
}

} // namespace

Bytes EncodePng(const Image8& image)
{
    Bytes header;
    PutBigEndian(header, static_cast<std::uint32_t>(image.width));
    PutBigEndian(header, static_cast<std::uint32_t>(image.height));
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8 bits, RGB, deflate, adaptive, no interlace

    // Each row starts with its filter type; 0 leaves the bytes as they are.
    const std::size_t stride = static_cast<std::size_t>(image.width) * 3;
    Bytes raw;
    raw.reserve((stride + 1) * image.height);
    for (int y = 0; y < image.height; ++y) {
        raw.push_back(0);
        raw.insert(raw.end(), image.rgb.begin() + y * stride, image.rgb.begin() + (y + 1) * stride);
    }
    // The worst-case size goes in as the buffer's capacity; compress2 replaces it with the size
    // used, to which the buffer is then cut.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    Bytes packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK)
        throw std::runtime_error("zlib failed");
    packed.resize(packedSize);

    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", packed);
    PutChunk(png, "IEND", {});
    return png;
}
