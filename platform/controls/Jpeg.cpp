#include "platform/controls/Jpeg.h"

#include "platform/core/Exceptions.h"

#include <QSysInfo>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <future>
#include <mutex>
#include <string>
#include <vector>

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

    // Straight into the display's pixel format: Format_RGB32 holds 0xffRRGGBB words, and
    // libjpeg fills the pad byte with 0xff.
    info.out_color_space = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? JCS_EXT_BGRX : JCS_EXT_XRGB;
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
                   QImage::Format_RGB32);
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

struct Decoded {
    QImage image;
    std::string failure; // empty when the picture decoded
};

Decoded Decode(const QByteArray& bytes)
{
    Decoder decoder{};
    QImage image;
    if (!DecodeInto(bytes, decoder, image))
        return {QImage(), std::string("JPEG-Fehler: ") + decoder.errors.message};
    return {image, {}};
}

// Pictures being decoded ahead, by the address and length of their bytes.
struct Prefetched {
    const char* data;
    qsizetype size;
    std::future<Decoded> result;
};

std::mutex prefetchedLock;
std::vector<Prefetched> prefetched;

} // namespace

void PrefetchJpegs(std::vector<QByteArray> pictures)
{
    const std::lock_guard<std::mutex> hold(prefetchedLock);
    // Each on a thread of its own: the window then waits only as long as its largest picture takes.
    for (QByteArray& picture : pictures) {
        const char* data = picture.constData();
        const qsizetype size = picture.size();
        const auto same = [&](const Prefetched& p) { return p.data == data && p.size == size; };
        if (std::any_of(prefetched.begin(), prefetched.end(), same))
            continue;
        auto result = std::async(std::launch::async, [picture = std::move(picture)] { return Decode(picture); });
        prefetched.push_back({data, size, std::move(result)});
    }
}

QImage DecodeJpeg(const QByteArray& bytes)
{
    std::future<Decoded> ahead;
    {
        const std::lock_guard<std::mutex> hold(prefetchedLock);
        for (auto it = prefetched.begin(); it != prefetched.end(); ++it)
            if (it->data == bytes.constData() && it->size == bytes.size()) {
                ahead = std::move(it->result);
                prefetched.erase(it);
                break;
            }
    }
    Decoded decoded = ahead.valid() ? ahead.get() : Decode(bytes);
    if (!decoded.failure.empty())
        throw EInvalidGraphic(decoded.failure);
    return decoded.image;
}
