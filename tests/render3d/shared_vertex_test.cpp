// Vertices shared by many polygons of a shape are projected and lit once per frame: the
// picture must be the one drawn when every polygon has vertices of its own.
#include <cmath>
#include <iterator>

#include "render3d_fixture.h"

namespace {

using Rendering = Render3d;

// A folded, wavy field of triangles: some face away from the camera, some reach past the
// sides of the view and some behind the near plane. Rows alternate between two materials;
// a few vertices have no normal of their own.
struct Field {
    static constexpr int kCells = 7;
    struct Corner {
        float x, y, z, nx, ny, nz;
    };
    std::vector<Corner> vertices;
    std::vector<int32_t> triangles;  // 1-based, three each

    Field()
    {
        const int n = kCells + 1;
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                float u = float(i) / kCells;
                float x = -3.0f + 6.0f * u + 1.4f * std::sin(3.0f * 3.14159f * u);  // folds over itself
                float y = -2.0f + 3.5f * float(j) / kCells;
                float z = 1.2f * std::sin(1.7f * x) * std::cos(1.1f * y) + 0.55f * float(j) - 1.5f;
                float nx = -std::cos(1.7f * x), ny = 0.4f * std::sin(1.1f * y), nz = 1;
                if (i % 3 == 1 && j % 2 == 0)
                    nx = ny = nz = 0;
                vertices.push_back({x, y, z, nx, ny, nz});
            }
        for (int j = 0; j < kCells; ++j)
            for (int i = 0; i < kCells; ++i) {
                int32_t a = j * n + i + 1, b = a + 1, c = a + n, d = c + 1;
                triangles.insert(triangles.end(), {a, b, d, a, d, c});
            }
    }
};

struct Look {
    const char* name;
    int lightSampling;  // for the first material; the second is lit
    bool twoSided;
    bool pointLight;  // a point light besides the directional one
    float specular;  // of the second material
};

void SetMaterial(const Look& look, bool second)
{
    if (second) {
        _Quelm3DShapeSetColor(0, 0.2f, 0.9f, 0.4f);
        _Quelm3DShapeSetSpecularColor(0, look.specular, look.specular, look.specular);
        _Quelm3DShapeSetLightSampling(0, 2);
    } else {
        _Quelm3DShapeSetColor(0, 0.9f, 0.3f, 0.2f);
        _Quelm3DShapeSetSpecularColor(0, 0, 0, 0);
        _Quelm3DShapeSetLightSampling(0, look.lightSampling);
    }
}

void Emit(const Field::Corner& c) { _Quelm3DVertex(c.x, c.y, c.z, c.nx, c.ny, c.nz, 0, 0); }

// The field as one shape whose polygons share their vertices, or as one shape per triangle.
std::vector<Quelm3dHandle> Build(const Field& f, const Look& look, bool shared)
{
    std::vector<Quelm3dHandle> shapes;
    const size_t perRow = size_t(Field::kCells) * 6;
    if (shared) {
        _Quelm3DShapeBegin(0);
        _Quelm3DShapeSetHints(0, look.twoSided ? 1 : 0);
        for (const Field::Corner& c : f.vertices)
            Emit(c);
        for (size_t t = 0; t < f.triangles.size(); t += 3) {
            SetMaterial(look, (t / perRow) % 2 == 1);
            _Quelm3DPolygon(3, &f.triangles[t], 0);
        }
        shapes.push_back(_Quelm3DShapeEnd(0));
        return shapes;
    }
    for (size_t t = 0; t < f.triangles.size(); t += 3) {
        _Quelm3DShapeBegin(0);
        _Quelm3DShapeSetHints(0, look.twoSided ? 1 : 0);
        SetMaterial(look, (t / perRow) % 2 == 1);
        for (int k = 0; k < 3; ++k)
            Emit(f.vertices[size_t(f.triangles[t + size_t(k)] - 1)]);
        const int32_t own[3] = {1, 2, 3};
        _Quelm3DPolygon(3, own, 0);
        shapes.push_back(_Quelm3DShapeEnd(0));
    }
    return shapes;
}

TEST_F(Rendering, SharedVerticesDrawAsIfEachPolygonHadItsOwn)
{
    const Look looks[] = {
        {"lit, one side", 2, false, false, 0},
        {"lit, both sides", 2, true, false, 0},
        {"unlit next to lit, both sides", 1, true, false, 0},
        {"point light and highlights, both sides", 2, true, true, 0.8f},
    };
    _Quelm3DSetCameraPosition(camera, 0.4f, 0.3f, 3.2f);
    _Quelm3DSetCameraLookAt(camera, -0.1f, -0.05f, -1);
    _Quelm3DSetCameraNearClipping(camera, 0.5f);
    Field field;
    std::vector<uint32_t> seen[std::size(looks)];
    for (const Look& look : looks) {
        SCOPED_TRACE(look.name);
        Quelm3dHandle sun = _Quelm3DCreateLight(nullptr, 1, 0, 0, 0, 0.3f, -0.5f, -0.8f, 1, 1, 1, 0, 3.14159f, 1);
        Quelm3dHandle lamp = _Quelm3DCreateLight(nullptr, 2, -1, 1, 2, 0, 0, -1, 0.8f, 0.7f, 0.5f, 0, 3.14159f, 1);
        _Quelm3DAddLightToScene(scene, sun);
        if (look.pointLight)
            _Quelm3DAddLightToScene(scene, lamp);
        std::vector<uint32_t> pictures[2];
        for (int shared = 0; shared < 2; ++shared) {
            std::vector<Quelm3dHandle> shapes = Build(field, look, shared == 1);
            for (Quelm3dHandle s : shapes)
                _Quelm3DAddShapeToScene(scene, s);
            Frame();
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x)
                    pictures[shared].push_back(Pixel(x, y));
            for (Quelm3dHandle s : shapes)
                _Quelm3DDestroyShape(s);
        }
        int differing = 0, drawn = 0;
        for (size_t i = 0; i < pictures[0].size(); ++i) {
            differing += pictures[0][i] != pictures[1][i];
            drawn += pictures[1][i] != 0;
        }
        EXPECT_EQ(differing, 0);
        seen[&look - looks] = pictures[1];
        // The field fills a good part of the view, not all of it.
        EXPECT_GT(drawn, 64 * 64 / 4);
        EXPECT_LT(drawn, 64 * 64);
        _Quelm3DRemoveLightFromScene(scene, sun);
        _Quelm3DRemoveLightFromScene(scene, lamp);
        _Quelm3DDestroyLight(sun);
        _Quelm3DDestroyLight(lamp);
    }
    // Back faces are in view: seen from both sides the field looks otherwise.
    EXPECT_NE(seen[0], seen[1]);
}

TEST_F(Rendering, ABackFaceSharingLitVerticesWithAFrontFaceIsLitWithItsNormalsTurned)
{
    // Two triangles side by side sharing an edge, every normal towards the camera; the right
    // one is wound away from it. The light shines along the view.
    _Quelm3DShapeBegin(0);
    _Quelm3DShapeSetHints(0, 1);
    _Quelm3DShapeSetLightSampling(0, 2);
    _Quelm3DShapeSetColor(0, 1, 1, 1);
    _Quelm3DShapeSetAmbientColor(0, 0, 0, 0);
    const float corners[4][2] = {{-1, -1}, {0, -1}, {0, 1}, {1, 1}};
    for (const auto& c : corners)
        _Quelm3DVertex(c[0], c[1], 0, 0, 0, 1, 0, 0);
    const int32_t front[3] = {1, 2, 3}, back[3] = {2, 3, 4};
    _Quelm3DPolygon(3, front, 0);
    _Quelm3DPolygon(3, back, 0);
    Quelm3dHandle shape = _Quelm3DShapeEnd(0);
    _Quelm3DAddShapeToScene(scene, shape);
    Quelm3dHandle light = _Quelm3DCreateLight(nullptr, 1, 0, 0, 0, 0, 0, -1, 1, 1, 1, 0, 3.14159f, 1);
    _Quelm3DAddLightToScene(scene, light);
    Frame();
    EXPECT_EQ(Pixel(26, 40), 0xFFFFFFu);  // the front triangle
    EXPECT_EQ(Pixel(38, 24), 0u);  // the back one, its normals turned from the light
}

}  // namespace
