#include "ProgramIconDesign.h"

#include "Encoders.h"
#include "Pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The shapes on the 32-unit grid of the 32 × 32 icon, symmetric about 15.5: a black outline
// between two rounded squares and four silver squares of 7 as a diamond around the centre.
constexpr double kCentre = 15.5;
constexpr double kOuterHalf = 15.5;
constexpr double kOuterRadius = 5.0;
constexpr double kInnerHalf = 13.5;
constexpr double kInnerRadius = 3.0;
constexpr int kSquare = 7;
constexpr int kSquares[4][2] = {{12, 4}, {4, 12}, {20, 12}, {12, 20}};
constexpr int kSilver = 192;

bool InsideRounded(double x, double y, double half, double radius)
{
    const double dx = std::abs(x - kCentre);
    const double dy = std::abs(y - kCentre);
    const double qx = std::max(dx - (half - radius), 0.0);
    const double qy = std::max(dy - (half - radius), 0.0);
    return dx <= half && dy <= half && qx * qx + qy * qy <= radius * radius;
}

// The grey level of the design at a point of the 32-unit grid.
int DesignAt(double x, double y)
{
    for (const auto& o : kSquares)
        if (x >= o[0] && x < o[0] + kSquare && y >= o[1] && y < o[1] + kSquare)
            return kSilver;
    if (InsideRounded(x, y, kOuterHalf, kOuterRadius) && !InsideRounded(x, y, kInnerHalf, kInnerRadius))
        return 0;
    return 255;
}

Image8 FromIndexed(const IndexedImage& icon)
{
    Image8 image(icon.width, icon.height);
    for (int y = 0; y < icon.height; ++y)
        for (int x = 0; x < icon.width; ++x) {
            const auto& c = icon.palette[icon.indices[static_cast<std::size_t>(y) * icon.width + x]];
            image.Set(x, y, c[0], c[1], c[2]);
        }
    return image;
}

std::string Number(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// A rounded square about the centre as an SVG path, clockwise.
std::string RoundedSquarePath(double half, double radius)
{
    const double lo = kCentre - half, hi = kCentre + half;
    const std::string r = Number(radius) + "," + Number(radius) + " 0 0 1 ";
    return "M" + Number(lo + radius) + "," + Number(lo) + " H" + Number(hi - radius) + " A" + r +
           Number(hi) + "," + Number(lo + radius) + " V" + Number(hi - radius) + " A" + r +
           Number(hi - radius) + "," + Number(hi) + " H" + Number(lo + radius) + " A" + r +
           Number(lo) + "," + Number(hi - radius) + " V" + Number(lo + radius) + " A" + r +
           Number(lo + radius) + "," + Number(lo) + " Z";
}

} // namespace

Image8 DrawProgramIcon(int size)
{
    if (size == 32)
        return FromIndexed(MakeProgramIcon());
    // The outline's 31 units span the whole picture, so that both sides look alike at every
    // size. Eight by eight samples a pixel, averaged: edges a pixel only partly covers are grey.
    constexpr int kSamples = 8;
    const double unit = 2 * kOuterHalf / size;
    Image8 image(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            int sum = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx)
                    sum += DesignAt((x + (sx + 0.5) / kSamples) * unit, (y + (sy + 0.5) / kSamples) * unit);
            const int level = (sum + kSamples * kSamples / 2) / (kSamples * kSamples);
            image.Set(x, y, level, level, level);
        }
    return image;
}

std::string ProgramIconSvg()
{
    std::string svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\" viewBox=\"0 0 31 31\">\n"
        "  <rect width=\"31\" height=\"31\" fill=\"#ffffff\"/>\n"
        "  <path fill=\"#000000\" fill-rule=\"evenodd\" d=\"" +
        RoundedSquarePath(kOuterHalf, kOuterRadius) + " " + RoundedSquarePath(kInnerHalf, kInnerRadius) + "\"/>\n";
    for (const auto& o : kSquares)
        svg += "  <rect x=\"" + Number(o[0]) + "\" y=\"" + Number(o[1]) + "\" width=\"" + Number(kSquare) +
               "\" height=\"" + Number(kSquare) + "\" fill=\"#c0c0c0\"/>\n";
    svg += "</svg>\n";
    return svg;
}
