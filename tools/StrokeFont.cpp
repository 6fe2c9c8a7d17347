/*
 * Turns a string into positioned centre-line segments and answers how far a point lies from the
 * nearest of them. DesignFor describes a character as polylines on a ten-unit grid, with Arc and
 * Join building the curved ones; Layout scales them, advances a pen and stores one glyph with its
 * bounding box for each character drawn. Moved and CenteredOn return shifted copies and leave the
 * original as it was. Distance uses the boxes to skip glyphs, so boxes and segments have to move
 * together.
 */
#include "StrokeFont.h"

#include "DetMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Glyphs are drawn on a grid ten units tall, top at 0, baseline at 10.
struct Design {
    // Pen travel in grid units, without the gap between letters. It can be 0 for a glyph that is
    // still drawn, as for 'I'.
    double advance = 0.0;
    std::vector<std::vector<double>> lines; // polylines as x, y, x, y, ...
};

using Polyline = std::vector<double>;

// An elliptic arc from angle a0 to a1 in degrees; 0 points right and 90 down.
Polyline Arc(double cx, double cy, double rx, double ry, double a0, double a1)
{
    // One step for every 12 degrees, but at least four: a full circle gets 30 chords and a half
    // circle 15.
    const int steps = std::max(4, static_cast<int>(std::abs(a1 - a0) / 12.0));
    Polyline points;
    for (int i = 0; i <= steps; ++i) {
        const double a = det::Radians(a0 + (a1 - a0) * i / steps);
        points.push_back(cx + rx * det::Cos(a));
        points.push_back(cy + ry * det::Sin(a));
    }
    return points;
}

// Points are only strung together, so a straight stroke appears wherever one part ends away from
// the start of the next. 'P' uses this: its bowl ends at (3, 5.5), and the single point (0, 5.5)
// draws the bar back to the stem.
Polyline Join(std::initializer_list<Polyline> parts)
{
    Polyline all;
    for (const Polyline& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

Design DesignFor(char c)
{
    switch (c) {
    case 'A': return {6, {{0, 10, 3, 0, 6, 10}, {1.05, 6.5, 4.95, 6.5}}};
    case 'B':
        return {5.5, {Join({{0, 10, 0, 0, 3, 0}, Arc(3, 2.5, 2.3, 2.5, -90, 90), {0, 5}}),
                      Join({Arc(3.3, 7.5, 2.5, 2.5, -90, 90), {3.3, 10, 0, 10}})}};
    case 'C': return {6.5, {Arc(3.6, 5, 3.6, 5, -40, -320)}};
    case 'D': return {6.5, {Join({{0, 0, 0, 10, 2, 10}, Arc(2, 5, 4.3, 5, 90, -90), {2, 0, 0, 0}})}};
    case 'E': return {5, {{5, 0, 0, 0, 0, 10, 5, 10}, {0, 5, 4, 5}}};
    case 'F': return {5, {{5, 0, 0, 0, 0, 10}, {0, 5, 4, 5}}};
    case 'G': return {7, {Join({Arc(3.6, 5, 3.6, 5, -40, -360), {7.2, 5, 4.2, 5}})}};
    case 'H': return {6, {{0, 0, 0, 10}, {6, 0, 6, 10}, {0, 5, 6, 5}}};
    case 'I': return {0, {{0, 0, 0, 10}}};
    case 'J': return {5, {Join({{5, 0, 5, 7.5}, Arc(2.5, 7.5, 2.5, 2.5, 0, 180)})}};
    case 'K': return {5.5, {{0, 0, 0, 10}, {5.5, 0, 0, 6.2}, {1.9, 4.5, 5.8, 10}}};
    case 'L': return {5, {{0, 0, 0, 10, 5, 10}}};
    case 'M': return {8, {{0, 10, 0, 0, 4, 7, 8, 0, 8, 10}}};
    case 'N': return {6, {{0, 10, 0, 0, 6, 10, 6, 0}}};
    case 'O': return {7.2, {Arc(3.6, 5, 3.6, 5, 0, 360)}};
    case 'P': return {5.5, {Join({{0, 10, 0, 0, 3, 0}, Arc(3, 2.75, 2.6, 2.75, -90, 90), {0, 5.5}})}};
    case 'Q': return {7.2, {Arc(3.6, 5, 3.6, 5, 0, 360), {4.4, 7, 7.4, 10.4}}};
    case 'R':
        return {6, {Join({{0, 10, 0, 0, 3, 0}, Arc(3, 2.75, 2.6, 2.75, -90, 90), {0, 5.5}}),
                    {3, 5.5, 6, 10}}};
    case 'S':
        return {5.6, {Join({Arc(2.8, 2.55, 2.8, 2.55, -25, -270), Arc(2.8, 7.45, 2.8, 2.55, -90, 155)})}};
    case 'T': return {6, {{0, 0, 6, 0}, {3, 0, 3, 10}}};
    case 'U': return {6, {Join({{0, 0, 0, 7}, Arc(3, 7, 3, 3, 180, 0), {6, 7, 6, 0}})}};
    case 'V': return {6, {{0, 0, 3, 10, 6, 0}}};
    case 'W': return {8.4, {{0, 0, 2.1, 10, 4.2, 2.5, 6.3, 10, 8.4, 0}}};
    case 'X': return {6, {{0, 0, 6, 10}, {6, 0, 0, 10}}};
    case 'Y': return {6, {{0, 0, 3, 5, 6, 0}, {3, 5, 3, 10}}};
    case 'Z': return {6, {{0, 0, 6, 0, 0, 10, 6, 10}}};
    case '0': return {5.6, {Arc(2.8, 5, 2.8, 5, 0, 360)}};
    case '1': return {3, {{0, 2.2, 2.5, 0, 2.5, 10}}};
    case '2': return {5.6, {Join({Arc(2.8, 2.8, 2.8, 2.8, -170, 20), {5.3, 4.2, 0, 10, 5.6, 10}})}};
    case '3':
        return {5.6, {Join({Arc(2.8, 2.6, 2.6, 2.6, -160, 90), Arc(2.8, 7.4, 2.8, 2.6, -90, 160)})}};
    default: return {};
    }
}

constexpr double kUnits = 10.0;

} // namespace

TextPath TextPath::Layout(std::string_view text, double capHeight, double spacing)
{
    const double scale = capHeight / kUnits;
    TextPath path;
    path.height_ = capHeight;
    double pen = 0.0;
    bool first = true;
    for (char c : text) {
        if (c == ' ') {
            pen += 4.0 * scale;
            continue;
        }
        const Design design = DesignFor(c);
        // Skipped before the gap is added, so a character without a design takes no room.
        if (design.lines.empty())
            continue;
        // The gap goes in front of each glyph but the first, so none trails at the end. With
        // capHeight 10 and spacing 0.28, "A B" takes the pen to 6, to 10 after the space and to
        // 12.8 where B starts; the width comes to 18.3.
        if (!first)
            pen += spacing * capHeight;
        first = false;
        Glyph glyph{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                    std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest(), {}};
        for (const auto& line : design.lines)
            for (std::size_t i = 0; i + 3 < line.size(); i += 2) {
                const Segment s{pen + line[i] * scale, line[i + 1] * scale, pen + line[i + 2] * scale,
                                line[i + 3] * scale};
                glyph.segments.push_back(s);
                glyph.x0 = std::min({glyph.x0, s.x0, s.x1});
                glyph.y0 = std::min({glyph.y0, s.y0, s.y1});
                glyph.x1 = std::max({glyph.x1, s.x0, s.x1});
                glyph.y1 = std::max({glyph.y1, s.y0, s.y1});
            }
        path.glyphs_.push_back(std::move(glyph));
        pen += design.advance * scale;
    }
    path.width_ = pen;
    return path;
}

TextPath TextPath::Moved(double dx, double dy) const
{
    TextPath moved = *this;
    for (Glyph& g : moved.glyphs_) {
        g.x0 += dx;
        g.x1 += dx;
        g.y0 += dy;
        g.y1 += dy;
        for (Segment& s : g.segments) {
            s.x0 += dx;
            s.x1 += dx;
            s.y0 += dy;
            s.y1 += dy;
        }
    }
    return moved;
}

TextPath TextPath::CenteredOn(double cx, double cy) const
{
    // Measures from a text whose corner is still at (0, 0), as Layout leaves it; on a moved text
    // the shift would be added to its present place.
    return Moved(cx - width_ / 2.0, cy - height_ / 2.0);
}

double TextPath::Distance(double x, double y) const
{
    // With no glyphs this value is returned as it is. Its square overflows to infinity, so the
    // first glyph is not skipped.
    double best = std::numeric_limits<double>::max();
    for (const Glyph& g : glyphs_) {
        // A glyph whose box is farther than the best distance so far cannot be nearer.
        const double dx = std::max({g.x0 - x, 0.0, x - g.x1});
        const double dy = std::max({g.y0 - y, 0.0, y - g.y1});
        if (dx * dx + dy * dy >= best * best)
            continue;
        for (const Segment& s : g.segments) {
            const double vx = s.x1 - s.x0;
            const double vy = s.y1 - s.y0;
            const double length2 = vx * vx + vy * vy;
            double t = length2 > 0.0 ? ((x - s.x0) * vx + (y - s.y0) * vy) / length2 : 0.0;
            // Holding t to the segment is what makes the stroke ends round. For (0, 0) to (10, 0)
            // and the point (13, 4), t drops from 1.3 to 1 and the distance is 5.
            t = det::Clamp(t, 0.0, 1.0);
            const double ex = s.x0 + vx * t - x;
            const double ey = s.y0 + vy * t - y;
            best = std::min(best, std::sqrt(ex * ex + ey * ey));
        }
    }
    return best;
}
