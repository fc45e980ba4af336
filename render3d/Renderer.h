// Draws a scene into a camera's image: z-buffered polygons, flat or smooth lit, unlit,
// wireframe or as points, textured, transparent, fogged, over the back colour or backdrop.
#pragma once

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "render3d/Projector.h"
#include "render3d/Rasterizer.h"

namespace render3d {

class World;
struct Scene;
struct Node;
struct Light;
struct Material;
struct Box;
struct Texture;
struct Polygon;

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

    // What the vertices of the node being drawn become: projected once, lit once per material.
    struct VertexCache {
        ScreenVertex screen;  // set when in front of the near plane and inside the guard band
        uint32_t litStamp;  // material + 1 whose colour screen.r, g, b hold; 0 none
        uint8_t clip;  // the k... flags of Renderer.cpp
        uint8_t normal;
    };
    // The state of a material, worked out when a run of polygons with it starts.
    struct MaterialRun {
        uint32_t index = UINT32_MAX;
        float transparency = 0;
        int mode = 0;
        bool textured = false, lit = false, textureLit = false, useDerived = false;
        bool direct = false;  // solid and opaque: unclipped polygons go straight from the cache
        bool fixedColor = false;  // every corner has the colour `color`
        Vec3 color;
        Vec3 base, specular, lead;
        bool wantSpecular = false;
        float exponent = 1;
        const Texture* texture = nullptr;  // its mip chain not yet in `state`
        RasterState state;
    };
    // Buffers kept from frame to frame, so a frame allocates nothing once they have grown.
    struct Buffers {
        std::vector<Vec3> viewPositions;
        std::vector<VertexCache> vertices;
        std::vector<uint8_t> pointDrawn;  // per vertex: already drawn as a point
        std::unordered_set<uint64_t> sides;  // outline sides of the node drawn so far (vertex pairs)
        std::vector<uint8_t> sideDrawn;  // per side of the polygon at hand: drawn before
        std::vector<Corner> corners, triangle, clipped, guardA, guardB, side;
        std::vector<ScreenVertex> screen, fan;
        std::vector<const ScreenVertex*> fanCorners;
        std::vector<ScreenVertex> deferredVertices;
        std::vector<Deferred> deferred;
    };
    static Buffers& SharedBuffers();

    void Visit(Node& node, const Matrix4& parentWorld, int depth);
    bool Culled(const Box& box, const Matrix4& toView) const;
    void DrawNode(Node& node, const Matrix4& world);
    void PrepareVertices(const Node& node, const Matrix4& toView);
    void StartRun(const Node& node, uint32_t material, MaterialRun& run) const;
    // Gives vertex k the colour it has in every polygon of the run's material that it is a
    // front corner of; false when that depends on the polygon (a lit vertex without a normal).
    bool ShareColor(const Node& node, uint32_t k, const MaterialRun& run, const Matrix4& normalMatrix);
    // A solid opaque polygon wholly in front of the near plane and inside the guard band,
    // drawn from the vertex cache; false when it must be cut.
    bool DrawDirect(const Node& node, const Polygon& poly, const MaterialRun& run, const Matrix4& normalMatrix,
                    const Vec3& faceNormal, bool back);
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
    // The colour (0..255 and beyond) of a point with unit normal n at p in view space.
    Vec3 Shade(const MaterialRun& run, const Vec3& n, const Vec3& p) const;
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
    bool m_directionalOnly = true;
    bool m_fog = false;
    float m_fogScale = 0;
    uint32_t m_fogColor = 0;
    float m_bandX = 0, m_bandY = 0;      // the guard band in view units at distance 1
    Buffers& m_buf;
    Stats m_stats;
};

}  // namespace render3d
