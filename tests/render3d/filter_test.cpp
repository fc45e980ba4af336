// Texture filtering: bilinear between texels, mip levels for textures seen smaller than
// their picture, and perspective-correct coordinates.
#include <cmath>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

#include "picture/test_images.h"
#include "render3d/render3d_fixture.h"

namespace {

// Writes a 24-bit BMP whose texel (x, y), row 0 at the top, is colour(x, y) (0x00RRGGBB).
std::string WriteBmp(const std::string& name, int w, int h, const std::function<uint32_t(int, int)>& colour)
{
    std::string path = std::string(::testing::TempDir()) + name;
    const std::string file = testimages::MakeBmp24(w, h, colour);
    FILE* out = fopen(path.c_str(), "wb");
    EXPECT_NE(out, nullptr);
    if (out) {
        fwrite(file.data(), 1, file.size(), out);
        fclose(out);
    }
    return path;
}

}  // namespace

using Filtering = Render3d;

TEST_F(Filtering, AMagnifiedTextureBlendsBetweenItsTexels)
{
    // Red and green texels side by side (blue and white below), over a square from x = 19.2
    // to 44.8: the texels' centres fall at 25.6 and 38.4, and between them the colour runs
    // from one to the other.
    Quelm3dHandle tex = _Quelm3DReadTexture(Data("quad24.bmp").c_str());
    Quelm3dHandle sq = Square(0, 0, 0, 1, 1, 1, 1);
    _Quelm3DForAllPolygonsInShapeSetPolygonTexture(sq, tex);
    _Quelm3DAddShapeToScene(scene, sq);
    Frame();
    int previousRed = 256, previousGreen = -1;
    for (int x = 26; x <= 38; ++x) {
        SCOPED_TRACE(x);
        uint32_t c = Pixel(x, 25);
        float share = (float(x) + 0.5f - 25.6f) / 12.8f; // of the green texel
        EXPECT_NEAR(Red(c), 255 * (1 - share), 12);
        EXPECT_NEAR(Green(c), 255 * share, 12);
        EXPECT_LE(Red(c), previousRed);
        EXPECT_GE(Green(c), previousGreen);
        previousRed = Red(c);
        previousGreen = Green(c);
    }
    // Half way between the four texels' centres: their average.
    uint32_t middle = Pixel(32, 32);
    EXPECT_NEAR(Red(middle), (255 + 0 + 0 + 255) / 4, 12);
    EXPECT_NEAR(Green(middle), (0 + 255 + 0 + 255) / 4, 12);
    EXPECT_NEAR(Blue(middle), (0 + 0 + 255 + 255) / 4, 12);
}

TEST_F(Filtering, AMinifiedCheckerAveragesToGreyThroughTheMipLevels)
{
    // A 64 x 64 checker of single black and white texels on a square 6.4 pixels wide: each
    // pixel covers about ten texels by ten, and shows their average.
    std::string path = WriteBmp("render3d_checker.bmp", 64, 64, [](int x, int y) { return (x + y) % 2 ? 0xFFFFFFu : 0u; });
    Quelm3dHandle tex = _Quelm3DReadTexture(path.c_str());
    remove(path.c_str());
    ASSERT_NE(tex, 0u);
    Quelm3dHandle sq = Square(0, 0, 0, 0.25f, 1, 1, 1);
    _Quelm3DForAllPolygonsInShapeSetPolygonTexture(sq, tex);
    _Quelm3DAddShapeToScene(scene, sq);
    _Quelm3DSetCameraBackColor(camera, 1, 0, 0);
    Frame();
    int covered = 0;
    for (int y = 29; y <= 34; ++y)
        for (int x = 29; x <= 34; ++x) {
            uint32_t c = Pixel(x, y);
            if (c == 0xFF0000u)
                continue;
            SCOPED_TRACE(testing::Message() << x << "," << y);
            ++covered;
            EXPECT_NEAR(Red(c), 128, 8);
            EXPECT_NEAR(Green(c), 128, 8);
            EXPECT_NEAR(Blue(c), 128, 8);
        }
    EXPECT_GE(covered, 25);
}

TEST_F(Filtering, CoordinatesAcrossASlantedQuadArePerspectiveCorrect)
{
    // A grey ramp (texel x holds 4x + 2) on a quad whose left side is 3 from the camera and
    // whose right side is 11: along the middle row each pixel shows the u of the point its
    // ray meets, u = (1 + 3k) / (2 - 8k) with k = (x - 32) / 64, not the straight share of
    // the screen span.
    std::string path = WriteBmp("render3d_ramp.bmp", 64, 4, [](int x, int) {
        uint32_t g = uint32_t(4 * x + 2);
        return (g << 16) | (g << 8) | g;
    });
    Quelm3dHandle tex = _Quelm3DReadTexture(path.c_str());
    remove(path.c_str());
    ASSERT_NE(tex, 0u);
    _Quelm3DShapeBegin(0);
    _Quelm3DShapeSetLightSampling(0, 1);
    _Quelm3DVertex(-1, -1, 2, 0, 0, 0, 0, 0);
    _Quelm3DVertex(1, -1, -6, 0, 0, 0, 1, 0);
    _Quelm3DVertex(1, 1, -6, 0, 0, 0, 1, 1);
    _Quelm3DVertex(-1, 1, 2, 0, 0, 0, 0, 1);
    int32_t q[4] = { 1, 2, 3, 4 };
    _Quelm3DPolygon(4, q, 0);
    Quelm3dHandle quad = _Quelm3DShapeEnd(0);
    _Quelm3DForAllPolygonsInShapeSetPolygonTexture(quad, tex);
    _Quelm3DAddShapeToScene(scene, quad);
    Frame();
    for (int x = 13; x <= 36; ++x) {
        SCOPED_TRACE(x);
        float k = (float(x) + 0.5f - 32) / 64;
        float u = (1 + 3 * k) / (2 - 8 * k);
        EXPECT_NEAR(Green(Pixel(x, 32)), 256 * u, 4);
    }
}

TEST_F(Filtering, TheFrameShownAndALaterMaskReachTheFilteredPicture)
{
    // Frames of an animated texture each filter from their own picture, again and again.
    Quelm3dHandle anim = _Quelm3DReadTexture(Data("anim2.bmp").c_str());
    Quelm3dHandle sq = Square(0, 0, 0, 1, 1, 1, 1);
    _Quelm3DForAllPolygonsInShapeSetPolygonTexture(sq, anim);
    _Quelm3DAddShapeToScene(scene, sq);
    for (uint32_t expected : { 0xFF0000u, 0x0000FFu, 0xFF0000u }) {
        Frame();
        uint32_t c = Pixel(25, 25);
        EXPECT_NEAR(Red(c), Red(expected), 8);
        EXPECT_NEAR(Blue(c), Blue(expected), 8);
        _Quelm3DTextureNextFrame(anim);
    }
    // A mask given after the texture was drawn clears its texels from the next frame on.
    Quelm3dHandle tex = _Quelm3DReadTexture(Data("quad24.bmp").c_str());
    _Quelm3DForAllPolygonsInShapeSetPolygonTexture(sq, tex);
    _Quelm3DSetCameraBackColor(camera, 0, 0, 0);
    Frame();
    EXPECT_NEAR(Red(Pixel(25, 25)), 255, 8);
    ASSERT_EQ(_Quelm3DMaskTexture(tex, _Quelm3DReadMaskRaster(Data("quadmask.bmp").c_str())), tex);
    Frame();
    EXPECT_EQ(Pixel(25, 25), 0u);
    EXPECT_NEAR(Green(Pixel(38, 25)), 255, 8);
}

TEST_F(Filtering, SmallTexturedTrianglesCoverTheSamePixelsAsPlainOnes)
{
    // Triangles from under a pixel to a few pixels across (and some slivers), white with and
    // without a white texture: the textured ones cover exactly the pixels the plain ones do.
    std::string path = WriteBmp("render3d_white.bmp", 4, 4, [](int, int) { return 0xFFFFFFu; });
    Quelm3dHandle tex = _Quelm3DReadTexture(path.c_str());
    remove(path.c_str());
    ASSERT_NE(tex, 0u);
    _Quelm3DSetCameraBackColor(camera, 0, 0, 0);
    uint32_t seed = 12345;
    auto next = [&seed](float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * float(seed >> 8) / float(1u << 24);
    };
    const Quelm3dHandle first = scene;
    for (int round = 0; round < 12; ++round) {
        const Quelm3dHandle plainScene = _Quelm3DCreateScene(nullptr), texturedScene = _Quelm3DCreateScene(nullptr);
        ASSERT_NE(plainScene, 0u);
        ASSERT_NE(texturedScene, 0u);
        // A pixel is 1/12.8 across at z = 0.
        const float size = round % 3 == 0 ? 0.05f : round % 3 == 1 ? 0.2f : 0.6f;
        Quelm3dHandle shapes[2];
        for (int s = 0; s < 2; ++s) {
            uint32_t keep = seed;
            _Quelm3DShapeBegin(0);
            _Quelm3DShapeSetColor(0, 1, 1, 1);
            _Quelm3DShapeSetLightSampling(0, 1);
            for (int t = 0; t < 40; ++t) {
                float cx = next(-2.4f, 2.4f), cy = next(-2.4f, 2.4f);
                float x[3], y[3];
                for (int i = 0; i < 3; ++i) {
                    x[i] = cx + next(-size, size);
                    y[i] = cy + next(-size, size) * (t % 5 == 0 ? 0.1f : 1.0f);
                }
                if ((x[1] - x[0]) * (y[2] - y[0]) - (y[1] - y[0]) * (x[2] - x[0]) < 0) {
                    std::swap(x[1], x[2]);
                    std::swap(y[1], y[2]);
                }
                int32_t corners[3];
                for (int i = 0; i < 3; ++i)
                    corners[i] = _Quelm3DVertex(x[i], y[i], 0, 0, 0, 1, x[i], y[i]);
                _Quelm3DPolygon(3, corners, 0);
            }
            shapes[s] = _Quelm3DShapeEnd(0);
            if (s == 0)
                seed = keep;
        }
        _Quelm3DForAllPolygonsInShapeSetPolygonTexture(shapes[1], tex);
        _Quelm3DAddShapeToScene(plainScene, shapes[0]);
        _Quelm3DAddShapeToScene(texturedScene, shapes[1]);
        scene = plainScene;
        Frame();
        std::vector<bool> plain;
        int covered = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                plain.push_back((Pixel(x, y) & 0xFFFFFFu) != 0);
                covered += plain.back() ? 1 : 0;
            }
        scene = texturedScene;
        Frame();
        SCOPED_TRACE(round);
        EXPECT_GT(covered, 0);
        int differing = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                differing += ((Pixel(x, y) & 0xFFFFFFu) != 0) != plain[size_t(y) * 64 + size_t(x)] ? 1 : 0;
        EXPECT_EQ(differing, 0);
        scene = first;
        _Quelm3DDestroyScene(plainScene);
        _Quelm3DDestroyScene(texturedScene);
    }
}
