/*
 * Supplies the pixel and number tools that the pictures are built from: colour conversion, a float
 * canvas with smooth sampling and blur, byte images, and pseudo-random values. Random carries
 * state, so its results depend on the order of calls, while HashUnit and the noise built on it
 * depend only on their arguments. The two colour tables are filled on first use and only read
 * afterwards.
 */
#include "Raster.h"

#include "DetMath.h"

#include <algorithm>
#include <cmath>

Rgb Mix(const Rgb& a, const Rgb& b, double t)
{
    return a * (1.0 - t) + b * t;
}

float SrgbToLinear(float v)
{
    // Input outside 0..1 is clamped. The curve is a straight line near black and a power above it;
    // ExactLinearToSrgb is the inverse.
    const double c = det::Clamp(v, 0.0, 1.0);
    return static_cast<float>(c <= 0.04045 ? c / 12.92 : det::Pow((c + 0.055) / 1.055, 2.4));
}

namespace {

double ExactLinearToSrgb(double c)
{
    return c <= 0.0031308 ? c * 12.92 : 1.055 * det::Pow(c, 1.0 / 2.4) - 0.055;
}

} // namespace

float LinearToSrgb(float v)
{
    // A table on a square-root scale, fine where the curve is steep near black.
    constexpr int kSteps = 4096;
    // The extra entry gives the last step an upper neighbour. Entry i holds the result for (i /
    // 4096) squared, so an input of 0.25 lands exactly on entry 2048.
    static const std::vector<double> table = [] {
        std::vector<double> t(kSteps + 1);
        for (int i = 0; i <= kSteps; ++i) {
            const double s = static_cast<double>(i) / kSteps;
            t[i] = ExactLinearToSrgb(s * s);
        }
        return t;
    }();
    const double s = std::sqrt(det::Clamp(v, 0.0, 1.0)) * kSteps;
    // An input of 1 gives s = 4096; capping i at 4095 makes f = 1, which yields the last entry
    // without reading past it.
    const int i = std::min(static_cast<int>(s), kSteps - 1);
    const double f = s - i;
    return static_cast<float>(table[i] + (table[i + 1] - table[i]) * f);
}

Rgb FromSrgb8(int r, int g, int b)
{
    static const std::vector<float> table = [] {
        std::vector<float> t(256);
        for (int i = 0; i < 256; ++i)
            t[i] = SrgbToLinear(i / 255.0f);
        return t;
    }();
    // The mask keeps the index inside the table; values outside 0..255 wrap, so 256 reads entry 0.
    return {table[r & 0xFF], table[g & 0xFF], table[b & 0xFF]};
}

Canvas::Canvas(int width, int height, Rgb fill)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, fill)
{
}

Rgb Canvas::Sample(double x, double y) const
{
    // Pixel centres lie at half units: x = 2.0 becomes 1.5, an even blend of columns 1 and 2.
    // Clamping repeats the border pixels for points outside.
    const double fx = det::Clamp(x - 0.5, 0.0, width_ - 1.0);
    const double fy = det::Clamp(y - 0.5, 0.0, height_ - 1.0);
    const int x0 = static_cast<int>(fx);
    const int y0 = static_cast<int>(fy);
    const int x1 = std::min(x0 + 1, width_ - 1);
    const int y1 = std::min(y0 + 1, height_ - 1);
    const double tx = fx - x0;
    const double ty = fy - y0;
    return Mix(Mix(At(x0, y0), At(x1, y0), tx), Mix(At(x0, y1), At(x1, y1), tx), ty);
}

// A two-dimensional Gaussian splits into a pass along rows and one along columns, so the cost per
// pixel grows with the radius and not its square.
Canvas GaussianBlur(const Canvas& source, double sigma)
{
    if (sigma <= 0.0)
        return source;
    // Three sigmas hold nearly all of the bell; a sigma of 0.55 gives radius 2 and five weights.
    const int radius = static_cast<int>(std::ceil(sigma * 3.0));
    std::vector<double> kernel(2 * radius + 1);
    double total = 0.0;
    for (int i = -radius; i <= radius; ++i) {
        kernel[i + radius] = det::Exp(-(i * i) / (2.0 * sigma * sigma));
        total += kernel[i + radius];
    }
    // Weights that sum to 1 leave an even area at its brightness despite the cut-off tails.
    for (double& k : kernel)
        k /= total;

    const int w = source.Width();
    const int h = source.Height();
    Canvas across(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Rgb sum;
            for (int i = -radius; i <= radius; ++i)
                sum += source.At(std::clamp(x + i, 0, w - 1), y) * kernel[i + radius];
            across.At(x, y) = sum;
        }
    Canvas result(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Rgb sum;
            for (int i = -radius; i <= radius; ++i)
                sum += across.At(x, std::clamp(y + i, 0, h - 1)) * kernel[i + radius];
            result.At(x, y) = sum;
        }
    return result;
}

void Image8::Set(int x, int y, int r, int g, int b)
{
    // Three bytes a pixel, row by row. The position is not checked and must lie inside the image;
    // colour values keep only their low eight bits.
    unsigned char* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    p[0] = static_cast<unsigned char>(r);
    p[1] = static_cast<unsigned char>(g);
    p[2] = static_cast<unsigned char>(b);
}

void Image8::FillRect(int x0, int y0, int x1, int y1, int r, int g, int b)
{
    // Both ends are included, and a rectangle whose end lies before its start draws nothing.
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            Set(x, y, r, g, b);
}

std::uint64_t Random::Next()
{
    // The state advances by an odd constant, so it visits all 64-bit values before repeating; the
    // shifts and multiplications then scramble a copy.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double Random::Uniform()
{
    // The top 53 bits, as many as a double holds exactly, divided by 2 to the 53rd: at least 0 and
    // always below 1.
    return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0);
}

double Random::Bell()
{
    // The sum of four uniforms has variance 4/12.
    const double sum = Uniform() + Uniform() + Uniform() + Uniform();
    // Subtracting the mean of 2 and scaling by the square root of 3 gives mean 0 and variance 1,
    // with values within about ±3.46.
    return (sum - 2.0) * 1.7320508075688772;
}

double HashUnit(std::int64_t x, std::int64_t y, std::uint32_t seed)
{
    // Unsigned arithmetic wraps, so negative coordinates are valid too.
    std::uint64_t h = static_cast<std::uint64_t>(x) * 0x9E3779B185EBCA87ull;
    h ^= static_cast<std::uint64_t>(y) * 0xC2B2AE3D27D4EB4Full + seed * 0x165667B19E3779F9ull;
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 33;
    return static_cast<double>(h >> 11) * (1.0 / 9007199254740992.0);
}

double ValueNoise(double x, double y, std::uint32_t seed)
{
    // Rounding down, not towards zero, keeps cells even across the origin: -0.3 lies in cell -1 at
    // 0.7. Adjacent cells share corner values, so the noise has no seams.
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const auto ix = static_cast<std::int64_t>(fx);
    const auto iy = static_cast<std::int64_t>(fy);
    const double tx = det::SmoothStep(0.0, 1.0, x - fx);
    const double ty = det::SmoothStep(0.0, 1.0, y - fy);
    const double a = HashUnit(ix, iy, seed);
    const double b = HashUnit(ix + 1, iy, seed);
    const double c = HashUnit(ix, iy + 1, seed);
    const double d = HashUnit(ix + 1, iy + 1, seed);
    return (a + (b - a) * tx) * (1.0 - ty) + (c + (d - c) * tx) * ty;
}

double FractalNoise(double x, double y, std::uint32_t seed, int octaves)
{
    double sum = 0.0;
    double weight = 0.5;
    double total = 0.0;
    for (int i = 0; i < octaves; ++i) {
        // Each octave has its own seed and half the weight of the one before.
        sum += ValueNoise(x, y, seed + 101u * i) * weight;
        total += weight;
        x = x * 2.03 + 17.1;
        y = y * 2.03 + 5.3;
        weight *= 0.5;
    }
    // Three octaves weigh 0.5 + 0.25 + 0.125 = 0.875; dividing restores the 0..1 range. At least
    // one octave is needed for a non-zero total.
    return sum / total;
}
