// Draws a scene into a camera's image: z-buffered polygons, flat or smooth lit, unlit,
// wireframe or as points, textured, transparent, fogged, over the back colour or backdrop.
#pragma once

#include "render3d/Projector.h"
#include "render3d/Rasterizer.h"

#include <unordered_set>
#include <vector>

namespace render3d {

class World;
struct Scene;
struct Node;
struct Light;
struct Material;
struct Box;

class Renderer {
public:
    Renderer(World& world, Scene& scene, Camera& camera, Framebuffer& target, float eyeOffset = 0);

    // Fills the viewport with the back colour and the backdrop, and empties the depth buffer.
    static void Clear(World& world, Camera& camera, Framebuffer& target);
    void Render();

    // What the last Render drew, for the test interface and the benchmark.
    struct Stats {
        int nodesVisited = 0;
        int nodesCulled = 0;
        int polygonsDrawn = 0;
        int trianglesRasterised = 0;
    };
    const Stats& LastStats() const { return m_stats; }
    static const Stats& GlobalStats();

private:
    struct ViewLight {
        int kind;
        Vec3 position;   // view space
        Vec3 toLight;    // directional: unit vector towards the light
        Vec3 axis;       // spot: where it shines
        Vec3 color;      // times intensity
        float cosInner, cosOuter;
    };
    struct Corner {
        Vec3 view;
        float u, v;
        Vec3 color;      // 0..255
        float fog;
    };
    struct Deferred {
        size_t first, count;
        int mode;
        RasterState state;
        float key;
    };

    void Visit(Node& node, const Matrix4& parentWorld, int depth);
    bool Culled(const Box& box, const Matrix4& toView) const;
    void DrawNode(Node& node, const Matrix4& world);
    void DrawSprite(Node& node, const Matrix4& world);
    void DrawCorners(std::vector<Corner>& corners, int mode, const RasterState& state, bool deferred);
    // The sides of an outline one by one, cut to the near plane and the guard band; sides
    // marked in `skip` are left out.
    void DrawSides(const std::vector<Corner>& corners, const RasterState& state, bool deferred,
                   const std::vector<uint8_t>* skip);
    // A polygon wholly in front of the near plane and inside the guard band, drawn as a fan
    // from its corners, each vertex projected once per node; false when it must be cut.
    bool DrawFan(const uint32_t* idx, const std::vector<Corner>& corners, const RasterState& state);
    void Submit(const std::vector<Corner>& corners, int mode, const RasterState& state, bool deferred);
    bool OutsideBand(const std::vector<Corner>& corners) const;
    void Emit(const std::vector<ScreenVertex>& v, size_t first, size_t count, int mode, const RasterState& state);
    Vec3 Shade(const Material& m, const Vec3& n, const Vec3& p, bool textureLit) const;
    RasterState BaseState() const;
    ScreenVertex Project(const Corner& c) const;

    World& m_world;
    Scene& m_scene;
    Camera& m_camera;
    Framebuffer& m_target;
    Projector m_projector;
    Rasterizer m_raster;
    Matrix4 m_view;
    std::vector<ViewLight> m_lights;
    bool m_fog = false;
    float m_fogScale = 0;
    uint32_t m_fogColor = 0;

    std::vector<Vec3> m_viewPositions;
    std::vector<Vec3> m_litColor;        // per vertex of the node being drawn
    std::vector<uint32_t> m_litStamp;    // material + 1 that m_litColor was lit with, 0 = none
    std::vector<uint8_t> m_pointDrawn;   // per vertex: already drawn as a point
    std::vector<ScreenVertex> m_projected; // per vertex: where it lands on screen
    std::vector<uint8_t> m_projectedStamp; // per vertex: m_projected is set
    float m_bandX = 0, m_bandY = 0;      // the guard band in view units at distance 1
    std::unordered_set<uint64_t> m_sides; // outline sides of the node drawn so far (vertex pairs)
    std::vector<uint8_t> m_sideDrawn;    // per side of the polygon at hand: drawn before
    std::vector<Corner> m_corners, m_triangle, m_clipped, m_guardA, m_guardB, m_side;
    std::vector<ScreenVertex> m_screen;
    std::vector<ScreenVertex> m_deferredVertices;
    std::vector<Deferred> m_deferred;
    Stats m_stats;
};

}  // namespace render3d
