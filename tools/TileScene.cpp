/*
 * Renders the board, its tiles and the table by casting rays and averaging the light they bring
 * back. RenderScene asks the Camera for a direction per sample and hands it to Trace, which finds
 * the nearest tile or the plane z = 0, fetches a Surface for that point and passes it to Shade.
 * Tiles are intersected in their own frame, reached through ToLocal, while lighting is worked out
 * in world coordinates. The constructor lays out the text and rotations beforehand, and tracing
 * only reads them. Randomness comes from hashes of position and seed, so the same inputs repeat
 * the same picture.
 */
#include "TileScene.h"

#include "DetMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

double Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Vec3 Cross(const Vec3& a, const Vec3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Vec3 Normalized(const Vec3& v) { return v * (1.0 / std::sqrt(Dot(v, v))); }

Camera Camera::LookAt(const Vec3& eye, const Vec3& target, double focal, double cx, double cy,
                      double rollDegrees)
{
    Camera c;
    c.eye = eye;
    c.forward = Normalized(target - eye);
    // Looking straight up or down would make this cross product zero, which cannot be normalized.
    // For forward (0, 1, 0) it gives right (1, 0, 0) and then up (0, 0, 1).
    const Vec3 right = Normalized(Cross(c.forward, {0.0, 0.0, 1.0}));
    const Vec3 up = Cross(right, c.forward);
    const double roll = det::Radians(rollDegrees);
    c.right = right * det::Cos(roll) + up * det::Sin(roll);
    c.up = up * det::Cos(roll) - right * det::Sin(roll);
    c.focal = focal;
    c.cx = cx;
    c.cy = cy;
    return c;
}

Vec3 Camera::Direction(double px, double py) const
{
    // Pixel rows grow downwards while up points upwards, hence cy - py. With focal 600, a pixel
    // 600 to the right of cx looks 45 degrees off the axis.
    return Normalized(forward * focal + right * (px - cx) + up * (cy - py));
}

namespace {

// A tile is a block with rounded edges standing on the board.
constexpr double kTileHalf = 0.44;
// A tile's centre sits at this height, which puts its underside on the board at z = 0. It has to
// stay above kTileRounding, or the inner box in RoundedBoxDistance would have a negative height.
constexpr double kTileHalfHeight = 0.095;
constexpr double kTileRounding = 0.07;
constexpr double kLineHalfWidth = 0.022;
constexpr double kFrame = 0.45;     // the board's printed border beyond its squares
constexpr double kBoardEdge = 0.55; // where the board ends and the table begins

// Signed distance, negative inside: the distance to a box shrunk by the rounding, less the
// rounding itself. At (0.54, 0, 0) qx is 0.17, so the result is 0.10; at the centre it is -0.095.
double RoundedBoxDistance(const Vec3& p)
{
    const double qx = std::abs(p.x) - (kTileHalf - kTileRounding);
    const double qy = std::abs(p.y) - (kTileHalf - kTileRounding);
    const double qz = std::abs(p.z) - (kTileHalfHeight - kTileRounding);
    const double ox = std::max(qx, 0.0);
    const double oy = std::max(qy, 0.0);
    const double oz = std::max(qz, 0.0);
    return std::sqrt(ox * ox + oy * oy + oz * oz) + std::min(std::max({qx, qy, qz}), 0.0) -
           kTileRounding;
}

// Slab test against a box centred on the origin; returns the entry and exit distances.
bool BoxSpan(const Vec3& o, const Vec3& d, double hx, double hy, double hz, double& t0, double& t1)
{
    // Starting at 0 rejects boxes wholly behind the origin and gives an entry of 0 when the origin
    // is inside.
    t0 = 0.0;
    t1 = std::numeric_limits<double>::max();
    const double origin[3] = {o.x, o.y, o.z};
    const double dir[3] = {d.x, d.y, d.z};
    const double half[3] = {hx, hy, hz};
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces is either between them all the way or misses the
        // box; dividing by its direction would not tell which.
        if (std::abs(dir[i]) < 1e-12) {
            if (std::abs(origin[i]) > half[i])
                return false;
            continue;
        }
        double a = (-half[i] - origin[i]) / dir[i];
        double b = (half[i] - origin[i]) / dir[i];
        if (a > b)
            std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1)
            return false;
    }
    return true;
}

Rgb Srgb(int r, int g, int b) { return FromSrgb8(r, g, b); }

// Squares x once per bit of n, so n = 5 multiplies x by x to the fourth. An n of 0 or less gives
// 1.
double PowInt(double x, int n)
{
    double result = 1.0;
    for (; n > 0; n >>= 1, x *= x)
        if (n & 1)
            result *= x;
    return result;
}

} // namespace

TileScene::TileScene(SceneSetup setup) : setup_(std::move(setup))
{
    for (const Tile& t : setup_.tiles) {
        const double a = det::Radians(t.angleDegrees);
        Placed p{t, det::Cos(a), det::Sin(a),
                 TextPath::Layout(std::string(1, t.letter), 0.5).CenteredOn(0.0, 0.0)};
        tiles_.push_back(std::move(p));
    }
    const int n = setup_.boardSquares;
    labelIndex_.assign(n, std::vector<int>(n, -1));
    for (const LabelledSquare& l : setup_.labelled) {
        // The index is taken before the texts are appended, so it names the slot they are about to
        // fill. Column and row must lie in 0..n-1. If a square is listed twice, the later entry is
        // the one shown.
        labelIndex_[l.column][l.row] = static_cast<int>(labels_.size());
        labels_.emplace_back(TextPath::Layout(l.upper, 0.105, 0.22).CenteredOn(0.5, 0.39),
                             TextPath::Layout(l.lower, 0.105, 0.22).CenteredOn(0.5, 0.61));
    }
}

// Undoes the tile's turn; only points are shifted to its centre as well. Lengths survive, so a ray
// distance means the same in both frames. With a tile at 90 degrees, the direction (0, 1, 0)
// becomes (1, 0, 0).
Vec3 TileScene::ToLocal(const Placed& p, const Vec3& v, bool isPoint) const
{
    const Vec3 w = isPoint ? v - Vec3{p.tile.x, p.tile.y, kTileHalfHeight} : v;
    return {w.x * p.c + w.y * p.s, -w.x * p.s + w.y * p.c, w.z};
}

Vec3 TileScene::ToWorld(const Placed& p, const Vec3& v) const
{
    return {v.x * p.c - v.y * p.s, v.x * p.s + v.y * p.c, v.z};
}

bool TileScene::HitTile(const Placed& p, const Vec3& origin, const Vec3& direction, double maxT,
                        double& t, Vec3& localHit) const
{
    const Vec3 o = ToLocal(p, origin, true);
    const Vec3 d = ToLocal(p, direction, false);
    double t0 = 0.0;
    double t1 = 0.0;
    if (!BoxSpan(o, d, kTileHalf, kTileHalf, kTileHalfHeight, t0, t1) || t0 > maxT)
        return false;
    // Walks from the box entry towards the rounded surface, each time by the distance that is
    // certainly free. This needs a unit direction, since that distance is added straight to the
    // ray parameter. A ray that clips only the box's sharp corner leaves at t1 without a hit.
    double s = t0;
    for (int i = 0; i < 64 && s <= t1; ++i) {
        const Vec3 q = o + d * s;
        const double dist = RoundedBoxDistance(q);
        if (dist < 1e-5) {
            t = s;
            localHit = q;
            return s <= maxT;
        }
        s += dist;
    }
    return false;
}

bool TileScene::Shadowed(const Vec3& from, const Vec3& to) const
{
    // Left unnormalized so that the light sits at t = 1, and a box entered beyond it casts no
    // shadow. The tile being lit is tested too, but its flat faces lie outside the shrunken box
    // and so do not shadow themselves.
    const Vec3 d = to - from;
    for (const Placed& p : tiles_) {
        const Vec3 o = ToLocal(p, from, true);
        const Vec3 dl = ToLocal(p, d, false);
        double t0 = 0.0;
        double t1 = 0.0;
        // The shadow follows the block a little inside its rounded edges.
        if (BoxSpan(o, dl, kTileHalf - 0.02, kTileHalf - 0.02, kTileHalfHeight - 0.01, t0, t1) &&
            t0 < 1.0)
            return true;
    }
    return false;
}

TileScene::Surface TileScene::BoardSurface(double u, double v) const
{
    const int n = setup_.boardSquares;
    const std::uint32_t seed = setup_.seed;
    Surface s;
    const double print = 0.94 + 0.12 * FractalNoise(u * 23.0, v * 23.0, seed + 7, 3);
    if (u < -kBoardEdge || v < -kBoardEdge || u > n + kBoardEdge || v > n + kBoardEdge) {
        // The table: dark oiled wood with its grain running along x.
        const double grain = FractalNoise(u * 0.35, v * 9.0, seed + 11, 4);
        const double fine = ValueNoise(u * 2.0, v * 60.0, seed + 12);
        s.albedo = Mix(Srgb(58, 34, 22), Srgb(104, 66, 40), grain * 0.8 + fine * 0.2);
        s.specular = 0.06;
        s.shininess = 30;
        return s;
    }
    if (u < 0.0 || v < 0.0 || u > n || v > n) {
        // The printed border, with the board's edge a little darker and worn.
        const double edge = std::min({u + kBoardEdge, v + kBoardEdge, n + kBoardEdge - u,
                                      n + kBoardEdge - v});
        const bool pale = std::min({-u, -v, u - n, v - n}) > -0.06 &&
                          std::min({-u, -v, u - n, v - n}) < 0.05 &&
                          std::min({u, v}) > -kFrame && std::max({u, v}) < n + kFrame;
        s.albedo = pale ? Srgb(206, 214, 200) : Srgb(16, 52, 60);
        if (edge < 0.04)
            s.albedo = Srgb(30, 30, 28);
        s.albedo = s.albedo * print;
        s.specular = 0.05;
        s.shininess = 24;
        return s;
    }
    // The print sits a little unevenly on the board, and dust has settled on it here and there.
    u += 0.012 * (ValueNoise(u * 0.7, v * 0.7, seed + 31) - 0.5);
    // Each shift is at most 0.006 of a square, and this one is sampled at the already shifted u.
    // Near the rim a point can slip just outside 0..n, which the clamps below catch; they also put
    // u = n into the last column.
    v += 0.012 * (ValueNoise(u * 0.7, v * 0.7, seed + 32) - 0.5);
    const double speck = HashUnit(static_cast<std::int64_t>(std::floor(u * 90.0)),
                                  static_cast<std::int64_t>(std::floor(v * 90.0)), seed + 33);
    const double dust = speck > 0.9985 ? 1.6 : (speck < 0.001 ? 0.6 : 1.0);
    const int column = std::clamp(static_cast<int>(std::floor(u)), 0, n - 1);
    const int row = std::clamp(static_cast<int>(std::floor(v)), 0, n - 1);
    const double fu = u - column;
    const double fv = v - row;
    const int label = labelIndex_[column][row];
    const double variation = 0.96 + 0.08 * HashUnit(column, row, seed + 3);
    s.albedo = (label >= 0 ? Srgb(118, 172, 200) : Srgb(24, 88, 92)) * variation;
    if (label >= 0) {
        const double tx = fu;
        const double ty = 1.0 - fv;
        // Both words were laid out in unit-square coordinates with y downwards, hence the flipped
        // ty; the nearer one decides the ink.
        const double d = std::min(labels_[label].first.Distance(tx, ty),
                                  labels_[label].second.Distance(tx, ty));
        const double ink = 1.0 - det::SmoothStep(0.009, 0.014, d);
        s.albedo = Mix(s.albedo, Srgb(22, 44, 78), ink * 0.92);
    }
    // Distance to the nearest side of the square. Neighbouring squares each paint their half of
    // the line, and it is blended after the ink so that it covers any lettering beneath.
    const double line = std::min({fu, 1.0 - fu, fv, 1.0 - fv});
    const double paleLine = 1.0 - det::SmoothStep(kLineHalfWidth - 0.004, kLineHalfWidth + 0.004, line);
    s.albedo = Mix(s.albedo, Srgb(196, 208, 196), paleLine) * (print * dust);
    s.specular = 0.05 + 0.02 * paleLine;
    s.shininess = 24;
    // The tiles keep some of the room's light from the board around their feet.
    for (const Placed& p : tiles_) {
        // Only x and y matter here; the height passed in merely makes local.z zero. Touching a
        // tile the factor is 0.4, and 0.07 away it is about 0.78. Several tiles multiply.
        const Vec3 local = ToLocal(p, {u, v, kTileHalfHeight}, true);
        const double dx = std::max(std::abs(local.x) - kTileHalf, 0.0);
        const double dy = std::max(std::abs(local.y) - kTileHalf, 0.0);
        if (dx > 0.6 || dy > 0.6)
            continue; // too far to matter
        const double dist = std::sqrt(dx * dx + dy * dy);
        s.occlusion *= 1.0 - 0.6 * det::Exp(-dist / 0.07);
    }
    return s;
}

TileScene::Surface TileScene::TileSurface(const Placed& p, const Vec3& local, const Vec3& localNormal) const
{
    Surface s;
    const double mottle = 0.95 + 0.08 * FractalNoise(local.x * 30.0 + p.tile.x * 7.0,
                                                      local.y * 30.0 + p.tile.y * 7.0, setup_.seed + 21, 2);
    const double shade = 0.94 + 0.1 * HashUnit(static_cast<std::int64_t>(p.tile.x * 8.0),
                                               static_cast<std::int64_t>(p.tile.y * 8.0), setup_.seed + 22);
    s.albedo = Srgb(238, 142, 122) * (mottle * shade);
    s.specular = 0.09;
    s.shininess = 60;
    // Only the top and the upper part of the rounding carry the letter. Without this test it would
    // also show down the sides, which share the same x and y.
    if (localNormal.z > 0.8) {
        const double d = p.letter.Distance(local.x, -local.y);
        const double ink = 1.0 - det::SmoothStep(0.046, 0.056, d);
        s.albedo = Mix(s.albedo, Srgb(14, 12, 12), ink);
        s.specular = 0.09 - 0.04 * ink;
    }
    // Near its foot a tile sees less of the room.
    s.occlusion = 0.55 + 0.45 * det::SmoothStep(-kTileHalfHeight, kTileHalfHeight * 0.3, local.z);
    return s;
}

Rgb TileScene::Shade(const Vec3& point, const Vec3& normal, const Vec3& view, const Surface& s,
                     double lu, double lv) const
{
    const Vec3 lightPoint = setup_.lightCentre +
                            Vec3{(lu - 0.5) * setup_.lightSize, (lv - 0.5) * setup_.lightSize, 0.0};
    const Vec3 toLight = lightPoint - point;
    const double distance2 = Dot(toLight, toLight);
    const Vec3 l = toLight * (1.0 / std::sqrt(distance2));
    const double nl = Dot(normal, l);
    // Ambient and fill light are added before the shadow test, so shadowed points keep them;
    // occlusion dims these two but not the lamp.
    Rgb result = s.albedo * setup_.ambient * s.occlusion;
    const double fill = std::max(0.0, Dot(normal, Normalized(setup_.fillDirection))) * setup_.fillPower;
    result += s.albedo * (fill * s.occlusion);
    if (nl <= 0.0 || Shadowed(point + normal * 1e-4, lightPoint))
        return result;
    // The lamp faces straight down, so l.z is the cosine at its end. At power 150, a level point
    // 12 units directly below gets 150 / 144, about 1.04.
    const double arriving = setup_.lightPower * nl * std::max(0.0, l.z) / distance2;
    const Vec3 half = Normalized(l + view);
    const double nh = std::max(0.0, Dot(normal, half));
    const double nv = std::max(0.0, Dot(normal, view));
    const double fresnel = s.specular + (1.0 - s.specular) * PowInt(1.0 - nv, 5) * 0.25;
    // The factor (shininess + 8) / 8 pi brightens tight highlights so that they reflect about as
    // much in total as broad ones.
    const double gloss = fresnel * (s.shininess + 8.0) / (8.0 * det::kPi) * PowInt(nh, s.shininess);
    result += (s.albedo * arriving + Rgb{1.0f, 1.0f, 1.0f} * (gloss * arriving)) * setup_.lightColour;
    return result;
}

TileScene::Result TileScene::Trace(const Vec3& origin, const Vec3& direction, double lu, double lv) const
{
    // The board plane is the first limit, so tiles have to beat it, and each hit lowers the limit
    // for the rest. The origin is expected above the board.
    double best = std::numeric_limits<double>::max();
    if (direction.z < 0.0)
        best = -origin.z / direction.z;
    const Placed* hitTile = nullptr;
    Vec3 hitLocal;
    for (const Placed& p : tiles_) {
        double t = 0.0;
        Vec3 local;
        if (HitTile(p, origin, direction, best, t, local)) {
            best = t;
            hitTile = &p;
            hitLocal = local;
        }
    }
    Result result;
    result.distance = best;
    const Vec3 view = direction * -1.0;
    if (hitTile) {
        const double e = 1e-4;
        // Central differences of the distance field point outwards. Normalizing follows, so
        // dividing by 2e is not needed.
        const Vec3 gradient{RoundedBoxDistance(hitLocal + Vec3{e, 0, 0}) - RoundedBoxDistance(hitLocal - Vec3{e, 0, 0}),
                            RoundedBoxDistance(hitLocal + Vec3{0, e, 0}) - RoundedBoxDistance(hitLocal - Vec3{0, e, 0}),
                            RoundedBoxDistance(hitLocal + Vec3{0, 0, e}) - RoundedBoxDistance(hitLocal - Vec3{0, 0, e})};
        const Vec3 localNormal = Normalized(gradient);
        const Vec3 normal = ToWorld(*hitTile, localNormal);
        const Vec3 point = origin + direction * best;
        result.radiance = Shade(point, normal, view, TileSurface(*hitTile, hitLocal, localNormal), lu, lv);
        return result;
    }
    // A ray that misses the tiles and never comes down meets nothing: it stays black, with a large
    // finite distance in place of the starting maximum.
    if (direction.z >= 0.0) {
        result.distance = 1e6;
        return result;
    }
    const Vec3 point = origin + direction * best;
    result.radiance = Shade(point, {0.0, 0.0, 1.0}, view, BoardSurface(point.x, point.y), lu, lv);
    return result;
}

Exposure RenderScene(const TileScene& scene, const Camera& camera, int width, int height,
                     int samplesPerAxis, std::uint32_t seed)
{
    Exposure e{Canvas(width, height), std::vector<float>(static_cast<std::size_t>(width) * height)};
    const int n = samplesPerAxis;
    const int count = n * n;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            Rgb sum;
            double depth = 0.0;
            // samplesPerAxis must be at least 1. Stepping by 7 visits each light stratum once per
            // pixel as long as n is not a multiple of 7; with n = 4, pixel (0, 0) takes strata 3,
            // 10, 1 and so on through all 16.
            for (int i = 0; i < count; ++i) {
                const int sx = i % n;
                const int sy = i / n;
                // Each sub-pixel sample takes a different stratum of the light, in a scrambled order.
                const int light = (i * 7 + 3 + (x * 5 + y * 3)) % count;
                // Each pixel has 64 hash columns to itself, so up to 8 samples per axis share no
                // jitter with the pixel beside it.
                const double jx = HashUnit(x * 64 + i, y, seed);
                const double jy = HashUnit(x * 64 + i, y, seed + 1);
                const double ju = HashUnit(x * 64 + i, y, seed + 2);
                const double jv = HashUnit(x * 64 + i, y, seed + 3);
                const double px = x + (sx + jx) / n;
                const double py = y + (sy + jy) / n;
                const Vec3 d = camera.Direction(px, py);
                const TileScene::Result r = scene.Trace(camera.eye, d, ((light % n) + ju) / n,
                                                        ((light / n) + jv) / n);
                sum += r.radiance;
                // Projecting on the forward axis turns the distance along the ray into depth, so a
                // plane facing the camera gets one value across the picture.
                depth += r.distance * Dot(d, camera.forward);
            }
            e.light.At(x, y) = sum * (1.0 / count);
            e.depth[static_cast<std::size_t>(y) * width + x] = static_cast<float>(depth / count);
        }
    return e;
}
