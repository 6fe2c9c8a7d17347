#pragma once
// A small stroke font of our own for every letter the pictures bear, so that they look the
// same on every machine whatever fonts it has. Glyphs are centre lines with round ends;
// ink is whatever lies within half a stroke width of them.

#include <string_view>
#include <vector>

struct Segment {
    double x0, y0, x1, y1;
};

class TextPath {
public:
    // Lays out capitals, digits and spaces along a baseline. The text's top-left corner is
    // at (0, 0), y grows downwards, and capitals are capHeight tall. Other characters are
    // left out.
    static TextPath Layout(std::string_view text, double capHeight, double spacing = 0.28);

    double Width() const { return width_; }
    double Height() const { return height_; }
    // The same text moved so that its box is centred on (cx, cy).
    TextPath CenteredOn(double cx, double cy) const;
    TextPath Moved(double dx, double dy) const;

    // Distance from a point to the nearest stroke centre line; large far from the text.
    double Distance(double x, double y) const;

private:
    struct Glyph {
        double x0, y0, x1, y1; // bounds of its centre lines
        std::vector<Segment> segments;
    };
    std::vector<Glyph> glyphs_;
    double width_ = 0.0;
    double height_ = 0.0;
};
