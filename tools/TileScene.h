#pragma once
// A small ray tracer for the photographs: a printed game board on a table, letter tiles
// standing on it, one soft area light. Board units are squares; x runs to the right along
// the board, y away from the near edge, z up from the board's face.

#include "Raster.h"
#include "StrokeFont.h"

#include <cstdint>
#include <string>
#include <vector>

struct Vec3 {
    double x = 0.0, y = 0.0, z = 0.0;

    Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(double k) const { return {x * k, y * k, z * k}; }
};

double Dot(const Vec3& a, const Vec3& b);
Vec3 Cross(const Vec3& a, const Vec3& b);
Vec3 Normalized(const Vec3& v);

// A pinhole camera; pixel (cx, cy) looks straight ahead, focal is in pixels.
struct Camera {
    Vec3 eye, forward, right, up;
    double focal = 600.0;
    double cx = 0.0;
    double cy = 0.0;

    static Camera LookAt(const Vec3& eye, const Vec3& target, double focal, double cx, double cy,
                         double rollDegrees = 0.0);
    Vec3 Direction(double px, double py) const;
};

struct Tile {
    double x = 0.0; // centre on the board
    double y = 0.0;
    double angleDegrees = 0.0;
    char letter = 'A';
};

// A lighter square with its two printed words.
struct LabelledSquare {
    int column = 0;
    int row = 0;
    std::string upper;
    std::string lower;
};

struct SceneSetup {
    int boardSquares = 15;
    std::vector<LabelledSquare> labelled;
    std::vector<Tile> tiles;
    Vec3 lightCentre{3.0, 4.0, 12.0};
    double lightSize = 4.0;
    double lightPower = 150.0;
    Rgb lightColour{1.0f, 0.93f, 0.82f}; // a warm lamp
    Rgb ambient{0.05f, 0.055f, 0.06f};
    Vec3 fillDirection{0.4, -0.6, 0.7}; // towards a weak, shadowless fill light
    double fillPower = 0.12;
    std::uint32_t seed = 1;
};

class TileScene {
public:
    explicit TileScene(SceneSetup setup);

    struct Result {
        Rgb radiance;
        double distance = 0.0;
    };
    // Follows one camera ray; (lu, lv) in [0, 1) picks the point on the light it is lit from.
    Result Trace(const Vec3& origin, const Vec3& direction, double lu, double lv) const;

private:
    struct Placed {
        Tile tile;
        double c = 1.0, s = 0.0; // rotation
        TextPath letter;
    };
    struct Surface {
        Rgb albedo;
        double specular = 0.0;
        int shininess = 10;
        double occlusion = 1.0;
    };

    Vec3 ToLocal(const Placed& p, const Vec3& v, bool isPoint) const;
    Vec3 ToWorld(const Placed& p, const Vec3& v) const;
    bool HitTile(const Placed& p, const Vec3& origin, const Vec3& direction, double maxT,
                 double& t, Vec3& localHit) const;
    bool Shadowed(const Vec3& from, const Vec3& to) const;
    Surface BoardSurface(double u, double v) const;
    Surface TileSurface(const Placed& p, const Vec3& local, const Vec3& localNormal) const;
    Rgb Shade(const Vec3& point, const Vec3& normal, const Vec3& view, const Surface& s,
              double lu, double lv) const;

    SceneSetup setup_;
    std::vector<Placed> tiles_;
    std::vector<std::vector<int>> labelIndex_; // per square: index into labels_, or -1
    std::vector<std::pair<TextPath, TextPath>> labels_;
};

// The light arriving at each pixel, and each pixel's distance along the camera's axis.
struct Exposure {
    Canvas light;
    std::vector<float> depth;
};

Exposure RenderScene(const TileScene& scene, const Camera& camera, int width, int height,
                     int samplesPerAxis, std::uint32_t seed);
