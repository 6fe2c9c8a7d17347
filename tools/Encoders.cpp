/*
 * Turns pictures held in memory into the bytes of complete JPEG and BMP files, returned to the
 * caller. The JPEG path hands rows to libjpeg from the top down; both BMP paths work out a padded
 * row size, take the headers from one shared helper and append rows from the bottom up. The loops
 * index pixels by width and height alone, so the pixel vectors must hold as many entries as those
 * two call for.
 */
#include "Encoders.h"

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

Bytes EncodeJpeg(const Image8& image, int quality)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // The generator is a build tool: libjpeg's own handler (message, then exit) is what we want.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Starting from a null buffer, libjpeg allocates and grows the memory itself. Buffer and size
    // are final only after jpeg_finish_compress, and the caller must free the buffer.
    jpeg_mem_dest(&info, &buffer, &size);

    info.image_width = static_cast<JDIMENSION>(image.width);
    info.image_height = static_cast<JDIMENSION>(image.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Picks its defaults from in_color_space, so that must be set before; the settings below must
    // follow, or they would be overwritten.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    for (int i = 0; i < info.num_components; ++i) {
        info.comp_info[i].h_samp_factor = 1;
        info.comp_info[i].v_samp_factor = 1;
    }
    info.dct_method = JDCT_ISLOW;
    info.optimize_coding = TRUE;
    info.write_JFIF_header = TRUE;
    info.density_unit = 1; // dots per inch
    info.X_density = 96;
    info.Y_density = 96;

    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // The cast is needed because libjpeg takes rows as non-const, though it only reads them
        // here. jpeg_write_scanlines advances next_scanline, which ends the loop.
        JSAMPROW row = const_cast<JSAMPROW>(&image.rgb[static_cast<std::size_t>(info.next_scanline) * image.width * 3]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    Bytes bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

namespace {

// Low byte first, as BMP stores its numbers: 0x1234 goes out as 34, 12.
void Put16(Bytes& out, unsigned v)
{
    out.push_back(static_cast<unsigned char>(v & 0xFF));
    out.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}

void Put32(Bytes& out, std::uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// The file header and the 40-byte info header of an uncompressed BMP at 96 dots per inch, rows
// bottom to top, with the palette of the given number of colours to follow.
Bytes BmpHeaders(int width, int height, std::uint16_t bits, std::uint32_t colours, std::uint32_t pixelBytes)
{
    // Where the pixels begin: 118 with 16 palette entries of four bytes, 54 with none.
    const std::uint32_t offset = 14 + 40 + colours * 4;
    Bytes out;
    out.push_back('B');
    out.push_back('M');
    Put32(out, offset + pixelBytes);
    Put32(out, 0);
    Put32(out, offset);

    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(width));
    Put32(out, static_cast<std::uint32_t>(height)); // positive: rows bottom to top
    Put16(out, 1);
    Put16(out, bits);
    Put32(out, 0); // no compression
    Put32(out, pixelBytes);
    // The field counts pixels per metre: 96 / 0.0254 is about 3779.5, rounded up.
    Put32(out, 3780); // 96 dots per inch
    Put32(out, 3780);
    Put32(out, colours);
    Put32(out, 0);
    return out;
}

} // namespace

Bytes EncodeBmp4(const IndexedImage& image)
{
    // BMP rows fill whole 4-byte units: 5 pixels are 20 bits, so 4 bytes; 9 pixels are 36 bits, so
    // 8.
    const std::uint32_t rowBytes = ((static_cast<std::uint32_t>(image.width) * 4 + 31) / 32) * 4;
    const std::uint32_t pixelBytes = rowBytes * static_cast<std::uint32_t>(image.height);
    Bytes out = BmpHeaders(image.width, image.height, 4, 16, pixelBytes);
    for (const auto& c : image.palette) {
        out.push_back(c[2]);
        out.push_back(c[1]);
        out.push_back(c[0]);
        out.push_back(0);
    }
    for (int y = image.height - 1; y >= 0; --y) {
        Bytes row(rowBytes, 0);
        for (int x = 0; x < image.width; ++x) {
            const unsigned char index = image.indices[static_cast<std::size_t>(y) * image.width + x] & 0x0F;
            // Two pixels share a byte, the left one in the high half: indices 3 and 10 give 0x3A.
            row[x / 2] |= (x % 2 == 0) ? static_cast<unsigned char>(index << 4) : index;
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

Bytes EncodeBmp24(const Image8& image)
{
    // 3 pixels are 72 bits, so 12 bytes: 9 of colour and 3 left at zero.
    const std::uint32_t rowBytes = ((static_cast<std::uint32_t>(image.width) * 24 + 31) / 32) * 4;
    const std::uint32_t pixelBytes = rowBytes * static_cast<std::uint32_t>(image.height);
    Bytes out = BmpHeaders(image.width, image.height, 24, 0, pixelBytes);
    for (int y = image.height - 1; y >= 0; --y) {
        Bytes row(rowBytes, 0);
        for (int x = 0; x < image.width; ++x) {
            const unsigned char* p = &image.rgb[(static_cast<std::size_t>(y) * image.width + x) * 3];
            row[x * 3] = p[2];
            row[x * 3 + 1] = p[1];
            row[x * 3 + 2] = p[0];
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}
