#include "assets/Assets.h"

#include <cstddef>

namespace assets {

namespace embedded {
extern const unsigned char background[], title_banner[], board[], program_icon[];
extern const std::size_t backgroundSize, title_bannerSize, boardSize, program_iconSize;
} // namespace embedded

namespace {
QByteArray View(const unsigned char* data, std::size_t size)
{
    // The arrays live as long as the program, so the bytes need no copy.
    return QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}
} // namespace

QByteArray BackgroundPicture() { return View(embedded::background, embedded::backgroundSize); }
QByteArray TitleBanner() { return View(embedded::title_banner, embedded::title_bannerSize); }
QByteArray BoardPicture() { return View(embedded::board, embedded::boardSize); }
QByteArray ProgramIcon() { return View(embedded::program_icon, embedded::program_iconSize); }

} // namespace assets
