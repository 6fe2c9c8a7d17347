/*
 * Turns the linear light of a scene into an 8-bit photograph in two steps that share one
 * PhotoLook. Develop blurs the light by depth, softens it, derives a glow from its bright parts,
 * then joins the two under falloff, tone curve and sRGB encoding. PrintWithGrain adds seeded noise
 * to those sRGB values and rounds them to bytes. Between the two steps a caller can draw on the
 * canvas, and the drawing then receives grain as well.
 */
#include "Photo.h"

#include "DetMath.h"

#include <algorithm>
#include <cmath>

namespace {

// Depth of field as a gather over the neighbours whose blur circles reach each pixel, so
// that a sharp pixel is not smeared by the blurred ones around it.
Canvas DepthOfField(const Canvas& light, const std::vector<float>& depth, const PhotoLook& look)
{
    const int w = light.Width();
    const int h = light.Height();
    std::vector<float> circle(depth.size());
    for (std::size_t i = 0; i < depth.size(); ++i) {
        // With blurScale 3 and focusDepth 10, a depth of 20 gives 3 × |1 - 0.5| = 1.5 pixels. The
        // lower bound on depth prevents division by zero.
        const double c = look.blurScale * std::abs(1.0 - look.focusDepth / std::max(1e-3f, depth[i]));
        // The floor of 0.5 keeps the later division by c * c finite and lets each pixel cover
        // itself fully.
        circle[i] = static_cast<float>(det::Clamp(c, 0.5, look.maxBlur));
    }
    // Cover reaches zero at distance c + 0.5, so no circle extends past this window; a maxBlur of
    // 4 gives 5 pixels each way.
    const int reach = static_cast<int>(std::ceil(look.maxBlur + 0.5));
    Canvas result(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Rgb sum;
            double total = 0.0;
            for (int dy = -reach; dy <= reach; ++dy) {
                const int qy = y + dy;
                if (qy < 0 || qy >= h)
                    continue;
                for (int dx = -reach; dx <= reach; ++dx) {
                    const int qx = x + dx;
                    if (qx < 0 || qx >= w)
                        continue;
                    const double c = circle[static_cast<std::size_t>(qy) * w + qx];
                    const double cover = det::Clamp(c + 0.5 - std::sqrt(double(dx * dx + dy * dy)), 0.0, 1.0);
                    if (cover <= 0.0)
                        continue;
                    // A circle's light is spread over its area, so its share per pixel falls with
                    // the radius squared: a radius of 0.5 gives full cover a weight of 4, a radius
                    // of 4 only 1/16.
                    const double weight = cover / (c * c);
                    sum += light.At(qx, qy) * weight;
                    total += weight;
                }
            }
            // Dividing by the weights gathered keeps brightness even at the picture's edges, where
            // neighbours are missing. The pixel's own weight keeps the total above zero.
            result.At(x, y) = sum * (1.0 / total);
        }
    return result;
}

// A filmic tone curve: a soft toe, a straight middle and a highlight shoulder.
float ToneCurve(float x)
{
    // Negative light counts as black. An input of 1 gives about 0.80, and very bright input levels
    // off near 1.03, which LinearToSrgb clamps to 1.
    const double v = std::max(0.0f, x);
    return static_cast<float>((v * (2.51 * v + 0.03)) / (v * (2.43 * v + 0.59) + 0.14));
}

} // namespace

Canvas Develop(const Canvas& light, const std::vector<float>& depth, const PhotoLook& look)
{
    const int w = light.Width();
    const int h = light.Height();
    const Canvas focused = GaussianBlur(DepthOfField(light, depth, look), look.softness);

    Canvas bright(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgb c = focused.At(x, y) * look.exposure;
            // Only the part above the threshold blooms, in the pixel's own hue: luminance 1.4 over
            // a threshold of 0.7 leaves half the colour.
            const double over = std::max(0.0, c.Luminance() - look.bloomThreshold);
            bright.At(x, y) = c * (over / std::max(1e-6, static_cast<double>(c.Luminance())));
        }
    const Canvas glow = GaussianBlur(bright, look.bloomSigma);

    // Distance from the optical centre to the farthest corner, so that r below runs up to about 1
    // even when the centre is not in the middle.
    const double farthest = std::sqrt(std::max(look.centreX, w - look.centreX) * std::max(look.centreX, w - look.centreX) +
                                      std::max(look.centreY, h - look.centreY) * std::max(look.centreY, h - look.centreY));
    Canvas result(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double dx = x + 0.5 - look.centreX;
            const double dy = y + 0.5 - look.centreY;
            const double r2 = dx * dx + dy * dy;
            const double r = std::sqrt(r2) / farthest;
            // Red lands a little outside, blue a little inside, more so towards the corners.
            const double shift = look.fringe * r / std::max(1e-6, std::sqrt(r2));
            Rgb c = focused.At(x, y);
            c.r = focused.Sample(x + 0.5 + dx * shift, y + 0.5 + dy * shift).r;
            c.b = focused.Sample(x + 0.5 - dx * shift, y + 0.5 - dy * shift).b;
            // Light falls with the fourth power of the cosine: at a distance equal to the focal
            // length, the cosine squared is 0.5 and a quarter of the light remains.
            const double cosine = look.focal / std::sqrt(look.focal * look.focal + r2);
            const double falloff = cosine * cosine * cosine * cosine * (1.0 - look.extraFalloff * r * r);
            // The glow was built from exposed light, so exposure is applied to the focused light
            // alone.
            c = (c * look.exposure + glow.At(x, y) * look.bloom) * falloff;
            result.At(x, y) = {LinearToSrgb(ToneCurve(c.r)), LinearToSrgb(ToneCurve(c.g)),
                               LinearToSrgb(ToneCurve(c.b))};
        }
    return result;
}

Image8 PrintWithGrain(const Canvas& srgb, const PhotoLook& look)
{
    const int w = srgb.Width();
    const int h = srgb.Height();
    Random random(look.seed);
    // Four noise planes: one shared by the channels and one of each channel's own.
    std::vector<float> noise(static_cast<std::size_t>(w) * h * 4);
    // Values are drawn in pixel order, four at a time, so the seed and picture size fix the whole
    // pattern.
    for (float& n : noise)
        n = static_cast<float>(random.Bell());
    auto at = [&](int plane, int x, int y) {
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
        return noise[(static_cast<std::size_t>(y) * w + x) * 4 + plane];
    };
    // Film grain is a little larger than one pixel: blend each value with its neighbours.
    auto grainAt = [&](int plane, int x, int y) {
        const double around = at(plane, x - 1, y) + at(plane, x + 1, y) + at(plane, x, y - 1) + at(plane, x, y + 1);
        // Each of the four neighbours weighs 0.15 against 0.7 for the pixel itself. The division
        // makes up for part of the contrast lost in blending.
        return (0.7 * at(plane, x, y) + 0.3 * around * 0.5) / 0.86;
    };
    Image8 image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgb& c = srgb.At(x, y);
            const double level = det::Clamp(c.Luminance(), 0.0, 1.0);
            // Grain shows most in the middle tones.
            const double amount = look.grain * (0.55 + 1.8 * level * (1.0 - level));
            const double shared = grainAt(0, x, y) * (1.0 - look.colourGrain);
            const double channel[3] = {c.r, c.g, c.b};
            int out[3];
            for (int k = 0; k < 3; ++k) {
                const double v = channel[k] + amount * (shared + grainAt(k + 1, x, y) * look.colourGrain);
                // Clamping comes first because Set narrows to a byte without a range check. Adding
                // a half rounds to nearest: 0.5 becomes 128.
                out[k] = static_cast<int>(std::floor(det::Clamp(v, 0.0, 1.0) * 255.0 + 0.5));
            }
            image.Set(x, y, out[0], out[1], out[2]);
        }
    return image;
}
