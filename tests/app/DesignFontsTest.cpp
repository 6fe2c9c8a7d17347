// The design's font names beside the fonts a desktop usually has (Noto among them): they
// resolve to DejaVu Sans with the design's metrics, and the window keeps its designed size
// with its pictures in place.
#include "assets/Assets.h"
#include "platform/controls/Jpeg.h"
#include "support/game/MainWindowTest.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>

#include <fontconfig/fontconfig.h>

#include <string>

namespace {

constexpr const char* kDesignFonts[] = {"MS Sans Serif", "Verdana"};

// The family that fontconfig's own rules, without the program's binding, give for a name.
std::string FamilyWithoutTheBinding(const char* name)
{
    FcConfig* plain = FcInitLoadConfigAndFonts();
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name));
    FcConfigSubstitute(plain, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(plain, pattern, &result);
    FcChar8* family = nullptr;
    std::string found = match && FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch
        ? reinterpret_cast<const char*>(family) : "";
    if (match)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    FcConfigDestroy(plain);
    return found;
}

TEST(DesignFonts, BesideNotoTheDesignsNamesResolveToDejaVuSansWithAZeroOf13)
{
    ASSERT_TRUE(QFontDatabase::families().contains("Noto Sans"))
        << "fonts-noto-core is not installed (scripts/install-deps.sh installs it)";
    for (const char* name : kDesignFonts) {
        SCOPED_TRACE(name);
        // What the machine would give without the binding: another font than the design's.
        EXPECT_NE(FamilyWithoutTheBinding(name), "DejaVu Sans");
        QFont font(name);
        font.setPixelSize(11);
        EXPECT_EQ(QFontInfo(font).family(), "DejaVu Sans");
        EXPECT_EQ(QFontMetrics(font).height(), 13);
    }
}

class MainWindowBesideNoto : public MainWindowTest {};

TEST_F(MainWindowBesideNoto, Is658By394WithItsPicturesInPlace)
{
    ASSERT_TRUE(QFontDatabase::families().contains("Noto Sans"));
    EXPECT_EQ(Window().Peer()->size(), QSize(658, 394));
    EXPECT_EQ((QRect(Window().BLaden->Left(), Window().BLaden->Top(), Window().BLaden->Width(), Window().BLaden->Height())),
        QRect(430, 360, 75, 25));
    const QImage shot = Window().Peer()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage background = DecodeJpeg(BackgroundPicture()).convertToFormat(QImage::Format_RGB32);
    const QImage board = DecodeJpeg(BoardPicture()).convertToFormat(QImage::Format_RGB32);
    // The background to the window's last pixel; the board from its corner to its last column.
    EXPECT_EQ(shot.pixel(657, 393), background.pixel(657, 393));
    EXPECT_EQ(shot.pixel(640, 200), background.pixel(640, 200));
    EXPECT_EQ(shot.pixel(32, 72), board.pixel(0, 0));
    EXPECT_EQ(shot.pixel(626, 340), board.pixel(594, 268));
}

} // namespace
