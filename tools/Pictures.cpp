#include "Pictures.h"

#include "DetMath.h"
#include "Photo.h"
#include "StrokeFont.h"
#include "TileScene.h"
#include "board/BoardGrid.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// The lighter squares of our board and their printed words, in a ring around the centre.
std::vector<LabelledSquare> LabelledSquares()
{
    const int cells[][2] = {{1, 5}, {1, 9},  {3, 3},  {3, 11}, {5, 1},  {5, 13}, {9, 1},  {9, 13},
                            {11, 3}, {11, 11}, {13, 5}, {13, 9}, {7, 7},  {5, 7},  {9, 7},  {7, 5},
                            {7, 9}, {0, 0},  {0, 14}, {14, 0}, {14, 14}};
    std::vector<LabelledSquare> squares;
    int i = 0;
    for (const auto& c : cells) {
        const bool bonus = (i++ % 2) == 0;
        squares.push_back({c[0], c[1], bonus ? "BONUS" : "EXTRA", bonus ? "FELD" : "PUNKT"});
    }
    return squares;
}

} // namespace

Image8 MakeBackgroundPicture(int scale)
{
    const int kWidth = 666 * scale;
    const int kHeight = 428 * scale;
    // Only the top-left 658 × 394 is ever shown: the picture is composed around its centre.
    const double kShownCentreX = 329.0 * scale;
    const double kShownCentreY = 197.0 * scale;

    SceneSetup setup;
    setup.labelled = LabelledSquares();
    const std::string word = "LETTRINO";
    Random jitter(20240611);
    for (std::size_t k = 0; k < word.size(); ++k) {
        Tile t;
        t.x = 4.5 + k + (jitter.Uniform() - 0.5) * 0.08;
        t.y = 3.5 + k + (jitter.Uniform() - 0.5) * 0.08;
        t.angleDegrees = (jitter.Uniform() - 0.5) * 7.0;
        t.letter = word[k];
        setup.tiles.push_back(t);
    }
    setup.lightCentre = {0.0, 9.0, 8.0};
    setup.lightSize = 4.0;
    setup.lightPower = 300.0;
    setup.seed = 5;
    const TileScene scene(setup);

    const Camera camera = Camera::LookAt({6.5, -1.0, 5.0}, {6.5, 6.5, 0.0}, 520.0 * scale, kShownCentreX,
                                         kShownCentreY, 1.5);
    // At twice the size, two samples a side of each pixel are more to a designed pixel than three.
    const Exposure exposure = RenderScene(scene, camera, kWidth, kHeight, scale == 1 ? 3 : 2, 77);

    PhotoLook look;
    look.exposure = 1.0;
    look.focusDepth = 9.0;
    look.blurScale = 7.0 * scale;
    look.maxBlur = 5.0 * scale;
    look.softness *= scale;
    look.bloomSigma *= scale;
    look.fringe *= scale;
    look.centreX = kShownCentreX;
    look.centreY = kShownCentreY;
    look.focal = 520.0 * scale;
    look.grain = 0.024;
    look.seed = 9001;
    return PrintWithGrain(Develop(exposure.light, exposure.depth, look), look);
}

namespace {

// Lays text over finished sRGB values: a soft dark shadow below and to the right, a thin
// dark edge, then the fill. All sizes are pixels of the picture at its designed size, times the
// scale it is drawn at; the text path is in the drawn pixels. Edges blend over one drawn pixel.
void OverlayText(Canvas& srgb, const TextPath& text, double strokeHalfWidth, const Rgb& fill,
                 const Rgb& edge, double shadowOffset, double shadowStrength, int scale)
{
    strokeHalfWidth *= scale;
    shadowOffset *= scale;
    for (int y = 0; y < srgb.Height(); ++y)
        for (int x = 0; x < srgb.Width(); ++x) {
            const double px = x + 0.5;
            const double py = y + 0.5;
            const double shadowDistance = text.Distance(px - shadowOffset, py - shadowOffset);
            const double shadow = shadowStrength *
                                  (1.0 - det::SmoothStep(strokeHalfWidth - 0.5 * scale, strokeHalfWidth + 2.0 * scale, shadowDistance));
            Rgb c = srgb.At(x, y) * (1.0 - shadow);
            const double d = text.Distance(px, py);
            const double outer = det::Clamp(strokeHalfWidth + 1.2 * scale - d, 0.0, 1.0);
            const double inner = det::Clamp(strokeHalfWidth + 0.5 * scale - d, 0.0, 1.0);
            c = Mix(c, edge, outer * 0.8);
            c = Mix(c, fill, inner);
            srgb.At(x, y) = c;
        }
}

Rgb Srgb8(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f}; }

// A rectangle given in pixels of the designed size, both ends included, filled at the scale.
void FillDesignRect(Image8& image, int scale, int x0, int y0, int x1, int y1, int r, int g, int b)
{
    image.FillRect(x0 * scale, y0 * scale, (x1 + 1) * scale - 1, (y1 + 1) * scale - 1, r, g, b);
}

} // namespace

Image8 MakeTitleBanner(int scale)
{
    const int kWidth = board_grid::kBannerWidth * scale;
    const int kStrip = 28 * scale;

    // The strip: a close look down at one row of the board with tiles lying at both ends.
    SceneSetup setup;
    setup.labelled = LabelledSquares();
    constexpr double kRow = 4.72;
    const std::string left = "QUA";
    const std::string right = "DRAT";
    Random jitter(31337);
    auto lay = [&](double x, char letter) {
        Tile t;
        t.x = x + (jitter.Uniform() - 0.5) * 0.06;
        t.y = kRow + (jitter.Uniform() - 0.5) * 0.1;
        t.angleDegrees = (jitter.Uniform() - 0.5) * 5.0;
        t.letter = letter;
        setup.tiles.push_back(t);
    };
    for (std::size_t i = 0; i < left.size(); ++i)
        lay(0.05 + 0.97 * i, left[i]);
    for (std::size_t i = 0; i < right.size(); ++i)
        lay(15.0 - 0.97 * (right.size() - 1 - i) - 0.05, right[i]);
    setup.lightCentre = {6.0, 9.0, 9.0};
    setup.lightSize = 4.0;
    setup.lightPower = 300.0;
    setup.seed = 6;
    const TileScene scene(setup);
    const Camera camera = Camera::LookAt({7.5, kRow - 3.0, 12.0}, {7.5, kRow, 0.0}, 480.0 * scale,
                                         kWidth / 2.0, kStrip / 2.0);
    const Exposure exposure = RenderScene(scene, camera, kWidth, kStrip, 4, 78);
    PhotoLook look;
    look.focusDepth = 12.0;
    look.blurScale = 2.0 * scale;
    look.maxBlur = 1.5 * scale;
    look.softness = 0.5 * scale;
    look.bloomSigma = 4.0 * scale;
    look.centreX = kWidth / 2.0;
    look.centreY = kStrip / 2.0;
    look.focal = 480.0 * scale;
    look.extraFalloff = 0.4;
    look.fringe = 0.3 * scale;
    look.grain = 0.02;
    look.seed = 9002;
    Canvas strip = Develop(exposure.light, exposure.depth, look);

    // The title and the subtitle, printed over the piece of board between the tiles.
    const TextPath title = TextPath::Layout("LETTRINO", 19.0 * scale, 0.3);
    const TextPath subtitle = TextPath::Layout("SPIELEN MIT BUCHSTABEN", 7.0 * scale, 0.3);
    const double kGap = 16.0 * scale;
    const double group = title.Width() + kGap + subtitle.Width();
    const double start = kWidth / 2.0 - group / 2.0 - 12.0 * scale;
    OverlayText(strip, title.Moved(start, (kStrip - 19.0 * scale) / 2.0), 2.1, Srgb8(250, 112, 170),
                Srgb8(84, 20, 52), 1.4, 0.55, scale);
    OverlayText(strip, subtitle.Moved(start + title.Width() + kGap, (kStrip - 7.0 * scale) / 2.0 + 3.5 * scale),
                0.8, Srgb8(252, 252, 248), Srgb8(20, 34, 38), 1.0, 0.45, scale);
    const Image8 photo = PrintWithGrain(strip, look);

    // Below it: a dark rule, and a white panel inside a dark frame.
    constexpr int kDark[3] = {26, 30, 38};
    Image8 image(kWidth, board_grid::kBannerHeight * scale);
    FillDesignRect(image, scale, 0, 28, board_grid::kBannerWidth - 1, board_grid::kBannerHeight - 1, kDark[0], kDark[1], kDark[2]);
    FillDesignRect(image, scale, 2, 30, board_grid::kBannerWidth - 3, board_grid::kBannerHeight - 3, 255, 255, 255);
    std::copy(photo.rgb.begin(), photo.rgb.end(), image.rgb.begin());
    return image;
}

Image8 MakeBoardPicture(int scale)
{
    // The strip's grey squares and black lines below the checkerboard sit on its column edges.
    using namespace board_grid;
    constexpr int kGrey = 221;
    Image8 image(kWidth * scale, kHeight * scale);
    int top = 0;
    for (int r = 0; r < kRows; ++r) {
        int left = 0;
        for (int c = 0; c < kColumns; ++c) {
            const int v = (r + c) % 2 == 0 ? kGrey : 255;
            FillDesignRect(image, scale, left, top, left + kColumnWidths[c] - 1, top + kRowHeights[r] - 1, v, v, v);
            left += kColumnWidths[c];
        }
        top += kRowHeights[r];
    }
    FillDesignRect(image, scale, 0, kLineTop, kWidth - 1, kStripTop - 1, 0, 0, 0);
    FillDesignRect(image, scale, 0, kStripTop, kWidth - 1, kHeight - 1, 255, 255, 255);
    FillDesignRect(image, scale, 37, kStripTop, 73, kHeight - 1, kGrey, kGrey, kGrey);
    FillDesignRect(image, scale, 276, kStripTop, 316, kHeight - 1, kGrey, kGrey, kGrey);
    FillDesignRect(image, scale, 74, kStripTop, 76, kHeight - 1, 0, 0, 0);
    FillDesignRect(image, scale, 554, kStripTop, 556, kHeight - 1, 0, 0, 0);
    return image;
}

IndexedImage MakeProgramIcon()
{
    IndexedImage icon;
    icon.width = 32;
    icon.height = 32;
    // The standard sixteen colours; the icon uses white, black, silver and grey.
    icon.palette = {{{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                     {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                     {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                     {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}}};
    constexpr unsigned char kBlack = 0;
    constexpr unsigned char kSilver = 7;
    constexpr unsigned char kWhite = 15;
    icon.indices.assign(32 * 32, kWhite);
    auto set = [&](int x, int y, unsigned char c) { icon.indices[y * 32 + x] = c; };

    // A two-pixel outline over columns and rows 0 to 30 with corners of radius 5, symmetric
    // about pixel 15 like the squares inside. Corner pixels that the curve only partly covers
    // take grey or silver, so that the corners look round at this size.
    constexpr unsigned char kGrey = 8;
    auto insideRounded = [](double x, double y, double half, double radius) {
        const double qx = std::max(std::abs(x - 15.5) - (half - radius), 0.0);
        const double qy = std::max(std::abs(y - 15.5) - (half - radius), 0.0);
        return std::abs(x - 15.5) <= half && std::abs(y - 15.5) <= half && qx * qx + qy * qy <= radius * radius;
    };
    for (int y = 0; y < 31; ++y)
        for (int x = 0; x < 31; ++x) {
            int covered = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    const double px = x + (sx + 0.5) / 4.0;
                    const double py = y + (sy + 0.5) / 4.0;
                    covered += insideRounded(px, py, 15.5, 5.0) && !insideRounded(px, py, 13.5, 3.0);
                }
            if (covered >= 11)
                set(x, y, kBlack);
            else if (covered >= 6)
                set(x, y, kGrey);
            else if (covered >= 3)
                set(x, y, kSilver);
        }
    // Four silver squares of 7 × 7 above, left of, right of and below the centre.
    const int origins[4][2] = {{12, 4}, {4, 12}, {20, 12}, {12, 20}};
    for (const auto& o : origins)
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 7; ++x)
                set(o[0] + x, o[1] + y, kSilver);
    return icon;
}
