/*
 * Hands out the embedded pictures and icons as byte arrays that refer straight to the program's
 * own data. Each accessor pairs an array with its separately defined size and passes both through
 * View.
 */
#include "assets/Assets.h"

#include <cstddef>

namespace assets {

namespace embedded {
// The arrays have no bound here, so sizeof cannot measure them and each needs a size constant. The
// definitions must also be declared extern, because a const at namespace scope is otherwise local
// to its source file.
extern const unsigned char background[], title_banner[], board[], program_icon[];
extern const std::size_t backgroundSize, title_bannerSize, boardSize, program_iconSize;
extern const unsigned char background_2x[], title_banner_2x[], board_2x[], program_icon_2x[];
extern const std::size_t background_2xSize, title_banner_2xSize, board_2xSize, program_icon_2xSize;
extern const unsigned char program_icon_1_5x[];
extern const std::size_t program_icon_1_5xSize;
} // namespace embedded

namespace {
// Writing to the returned QByteArray makes it copy the bytes first, so the embedded data stays
// unchanged.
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
QByteArray BackgroundPicture2x() { return View(embedded::background_2x, embedded::background_2xSize); }
QByteArray TitleBanner2x() { return View(embedded::title_banner_2x, embedded::title_banner_2xSize); }
QByteArray BoardPicture2x() { return View(embedded::board_2x, embedded::board_2xSize); }
QByteArray ProgramIcon1_5x() { return View(embedded::program_icon_1_5x, embedded::program_icon_1_5xSize); }
QByteArray ProgramIcon2x() { return View(embedded::program_icon_2x, embedded::program_icon_2xSize); }

} // namespace assets
