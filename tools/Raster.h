#pragma once
// Pixel buffers, colour conversion, blurs and noise for the generator. Colours are linear
// light in float while a picture is made, and 8-bit sRGB once it is finished.

#include <cstdint>
#include <vector>

struct Rgb {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;

    Rgb operator+(const Rgb& o) const { return {r + o.r, g + o.g, b + o.b}; }
    Rgb operator-(const Rgb& o) const { return {r - o.r, g - o.g, b - o.b}; }
    Rgb operator*(const Rgb& o) const { return {r * o.r, g * o.g, b * o.b}; }
    Rgb operator*(double k) const
    {
        const float f = static_cast<float>(k);
        return {r * f, g * f, b * f};
    }
    Rgb& operator+=(const Rgb& o)
    {
        r += o.r;
        g += o.g;
        b += o.b;
        return *this;
    }
    float Luminance() const { return 0.2126f * r + 0.7152f * g + 0.0722f * b; }
};

// Linear blend: a where t is 0, b where t is 1.
Rgb Mix(const Rgb& a, const Rgb& b, double t);

// An sRGB colour given in 0..255 steps, as linear light.
Rgb FromSrgb8(int r, int g, int b);
float SrgbToLinear(float v);
float LinearToSrgb(float v);

class Canvas {
public:
    Canvas() = default;
    Canvas(int width, int height, Rgb fill = {});

    int Width() const { return width_; }
    int Height() const { return height_; }
    Rgb& At(int x, int y) { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
    const Rgb& At(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
    // Bilinear sample at pixel coordinates (pixel centres at .5), clamped at the edges.
    Rgb Sample(double x, double y) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Rgb> pixels_;
};

Canvas GaussianBlur(const Canvas& source, double sigma);

// A finished picture: 8-bit sRGB, three bytes a pixel, rows top to bottom.
struct Image8 {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;

    Image8() = default;
    Image8(int w, int h) : width(w), height(h), rgb(static_cast<std::size_t>(w) * h * 3, 0) {}
    void Set(int x, int y, int r, int g, int b);
    void FillRect(int x0, int y0, int x1, int y1, int r, int g, int b); // both ends included
};

// splitmix64: small, fast, and fixed by its seed.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next();
    double Uniform(); // [0, 1)
    // Mean 0, deviation 1, from a sum of uniforms: close enough to a bell for grain.
    double Bell();

private:
    std::uint64_t state_;
};

// A hash of integer coordinates, uniform in [0, 1).
double HashUnit(std::int64_t x, std::int64_t y, std::uint32_t seed);
// Smooth value noise in [0, 1] with features one unit apart.
double ValueNoise(double x, double y, std::uint32_t seed);
// Several octaves of value noise, in [0, 1].
double FractalNoise(double x, double y, std::uint32_t seed, int octaves);
