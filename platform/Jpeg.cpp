#include "platform/Jpeg.h"

#include "platform/Exceptions.h"

#include <csetjmp>
#include <cstdio>
#include <string>

#include <jpeglib.h>

namespace {

// Pictures beyond this many pixels are refused before anything is allocated for them.
constexpr unsigned long long kMaxPixels = 1ull << 26;

// libjpeg reports failures through this manager. Its handlers jump back into DecodeInto,
// never into a frame that holds an object with a destructor, and never let libjpeg exit().
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void FailDecoding(j_common_ptr info)
{
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// Level -1 is a warning about damaged data; libjpeg would carry on with made-up pixels,
// which for a designed picture is a failure all the same. Trace messages are ignored.
void ReportMessage(j_common_ptr info, int level)
{
    if (level < 0)
        FailDecoding(info);
}

// The libjpeg state lives in the caller's frame, so that nothing which libjpeg changes is a
// local of the function that calls setjmp.
struct Decoder {
    jpeg_decompress_struct info;
    ErrorManager errors;
};

// Everything that libjpeg can jump out of runs here. No object with a destructor is alive
// across a libjpeg call: the image belongs to the caller, and the temporary made when it is
// assigned is gone before libjpeg is called again. Returns false with the reason in
// decoder.errors.message.
bool DecodeInto(const QByteArray& bytes, Decoder& decoder, QImage& image)
{
    jpeg_decompress_struct& info = decoder.info;
    ErrorManager& errors = decoder.errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = FailDecoding;
    errors.base.emit_message = ReportMessage;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }

    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.constData()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);

    info.out_color_space = JCS_RGB;
    info.scale_num = 1;
    info.scale_denom = 1;
    info.dct_method = JDCT_ISLOW;
    info.do_fancy_upsampling = TRUE;
    info.do_block_smoothing = TRUE;
    info.quantize_colors = FALSE;

    if (static_cast<unsigned long long>(info.image_width) * info.image_height > kMaxPixels) {
        std::snprintf(errors.message, JMSG_LENGTH_MAX, "Bild zu groß (%u × %u)",
                      static_cast<unsigned>(info.image_width),
                      static_cast<unsigned>(info.image_height));
        std::longjmp(errors.jump, 1);
    }
    jpeg_start_decompress(&info);
    image = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                   QImage::Format_RGB888);
    if (image.isNull()) {
        std::snprintf(errors.message, JMSG_LENGTH_MAX, "kein Speicher für das Bild");
        std::longjmp(errors.jump, 1);
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image.scanLine(static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

QImage DecodeJpeg(const QByteArray& bytes)
{
    Decoder decoder{};
    QImage image;
    if (!DecodeInto(bytes, decoder, image))
        throw EInvalidGraphic(std::string("JPEG-Fehler: ") + decoder.errors.message);
    return image.convertToFormat(QImage::Format_RGB32);
}
