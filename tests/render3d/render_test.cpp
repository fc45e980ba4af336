#include "render3d/render3d_fixture.h"

#include <cmath>

using Rendering = Render3d;

TEST_F(Rendering, ClearFillsTheViewportWithTheBackColour)
{
    _Quelm3DSetCameraBackColor(camera, 0.2f, 0.4f, 1.0f);
    Frame();
    EXPECT_EQ(Pixel(0, 0), 0x3366FFu);
    EXPECT_EQ(Pixel(63, 63), 0x3366FFu);
}

TEST_F(Rendering, UnlitSquareCoversTheExpectedPixels)
{
    // Half size 1 at distance 5 with a view window of 0.5: 1/5/0.5 of the half image = 12.8 px.
    _Quelm3DAddShapeToScene(scene, Square(0, 0, 0, 1, 1, 0, 0));
    Frame();
    EXPECT_EQ(Pixel(32, 32), 0xFF0000u);
    EXPECT_EQ(Pixel(20, 20), 0xFF0000u);
    EXPECT_EQ(Pixel(44, 44), 0xFF0000u);
    EXPECT_EQ(Pixel(18, 32), 0u);
    EXPECT_EQ(Pixel(46, 32), 0u);
}

TEST_F(Rendering, AdjacentTrianglesShareTheirEdgeWithoutGapsOrOverlap)
{
    // Two half-transparent triangles of one square: a pixel drawn twice would be brighter.
    Quelm3dHandle sq = Square(0.05f, -0.05f, 0, 1.3f, 1, 1, 1, 0.5f);
    _Quelm3DAddShapeToScene(scene, sq);
    Frame();
    uint32_t once = Pixel(32, 32);
    ASSERT_NE(once, 0u);
    int covered = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            uint32_t c = Pixel(x, y);
            EXPECT_TRUE(c == 0 || c == once) << x << "," << y;
            covered += c == once;
        }
    // Edges at 15.99 and 49.28 pixels on both axes: the centres 16.5 to 48.5 are inside.
    EXPECT_EQ(covered, 33 * 33);
}

TEST_F(Rendering, PixelCentresOnAnEdgeBelongToTopAndLeftEdgesOnly)
{
    // Edges exactly on the pixel centres 16.5 and 48.5 on both axes.
    _Quelm3DAddShapeToScene(scene, Square(0.0390625f, -0.0390625f, 0, 1.25f, 1, 1, 1));
    Frame();
    EXPECT_EQ(Pixel(16, 16), 0xFFFFFFu); // on the left and top edges: drawn
    EXPECT_EQ(Pixel(48, 16), 0u);        // on the right edge: left to the neighbour
    EXPECT_EQ(Pixel(16, 48), 0u);        // on the bottom edge
    EXPECT_EQ(Pixel(47, 47), 0xFFFFFFu);
    int covered = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            covered += Pixel(x, y) != 0;
    EXPECT_EQ(covered, 32 * 32);
}

TEST_F(Rendering, NearerOfTwoOverlappingPolygonsWins)
{
    // The far one is added last: only the depth buffer can put the near one in front.
    _Quelm3DAddShapeToScene(scene, Square(0, 0, 1, 1, 0, 1, 0));
    _Quelm3DAddShapeToScene(scene, Square(1.5f, 0, -1, 1, 1, 0, 0));
    Frame();
    EXPECT_EQ(Pixel(32, 32), 0x00FF00u);
    EXPECT_EQ(Pixel(44, 32), 0x00FF00u); // both cover it
    EXPECT_EQ(Pixel(54, 32), 0xFF0000u);
}

TEST_F(Rendering, BackFacesOfOneSidedShapesAreCulled)
{
    Quelm3dHandle sq = Square(0, 0, 0, 1, 1, 1, 1);
    _Quelm3DAddShapeToScene(scene, sq);
    _Quelm3DSetCameraPosition(camera, 0, 0, -5);
    _Quelm3DSetCameraLookAt(camera, 0, 0, 1);
    Frame();
    EXPECT_EQ(Pixel(32, 32), 0u);
    _Quelm3DShapeSetHints(sq, 1); // two-sided
    Frame();
    EXPECT_EQ(Pixel(32, 32), 0xFFFFFFu);
}

TEST_F(Rendering, ClockwiseOrderFlagTurnsThePolygonsFront)
{
    _Quelm3DShapeBegin(0);
    _Quelm3DShapeSetLightSampling(0, 1);
    _Quelm3DShapeSetColor(0, 1, 1, 1);
    _Quelm3DVertex(-1, -1, 0, 0, 0, 0, 0, 0);
    _Quelm3DVertex(-1, 1, 0, 0, 0, 0, 0, 0);
    _Quelm3DVertex(1, 1, 0, 0, 0, 0, 0, 0);
    int32_t cw[3] = { 1, 2, 3 };
    _Quelm3DPolygon(3, cw, 1);
    _Quelm3DAddShapeToScene(scene, _Quelm3DShapeEnd(0));
    Frame();
    EXPECT_EQ(Pixel(28, 24), 0xFFFFFFu);
}

TEST_F(Rendering, LitCubeFacesShadeByTheirAngleToTheLight)
{
    Quelm3dHandle cube = _Quelm3DCreateShapeFromFile(Data("cube.rwx").c_str());
    ASSERT_NE(cube, 0u);
    _Quelm3DForAllPolygonsInShapeChangeTransparency(cube, 0);
    _Quelm3DShapeSetColor(cube, 1, 1, 1);
    _Quelm3DShapeSetDiffuseColor(cube, 1, 1, 1);
    _Quelm3DShapeSetAmbientColor(cube, 0, 0, 0);
    _Quelm3DAddShapeToScene(scene, cube);
    // Light travelling along -z, a little down: the front face gets most of it.
    Quelm3dHandle light = _Quelm3DCreateLight(nullptr, 1, 0, 0, 0, 0, -0.5f, -1, 1, 1, 1, 0, 3.14159f, 1);
    _Quelm3DAddLightToScene(scene, light);
    // Look at the corner so front, right and top faces show.
    _Quelm3DSetCameraPosition(camera, 3, 3, 3);
    _Quelm3DPointCamera(camera, 0, 0, 0);
    Frame();
    // Sample the three faces through picking their centres on screen.
    auto brightness = [&](float x, float y, float z) {
        Quelm3dTestCamera c;
        Quelm3DTestGetCamera(camera, &c);
        // Project by hand with the camera's frame.
        float fx = c.lookAt[0], fy = c.lookAt[1], fz = c.lookAt[2];
        float fl = std::sqrt(fx * fx + fy * fy + fz * fz);
        fx /= fl, fy /= fl, fz /= fl;
        float* r = c.lookRight;
        float ux = r[1] * fz - r[2] * fy, uy = r[2] * fx - r[0] * fz, uz = r[0] * fy - r[1] * fx;
        float dx = x - 3, dy = y - 3, dz = z - 3;
        float vz = dx * fx + dy * fy + dz * fz;
        float vx = dx * r[0] + dy * r[1] + dz * r[2];
        float vy = dx * ux + dy * uy + dz * uz;
        int px = int(32 + vx / vz * 64), py = int(32 - vy / vz * 64);
        return Red(Pixel(px, py));
    };
    int front = brightness(0, 0, 0.5f), right = brightness(0.5f, 0, 0), top = brightness(0, 0.5f, 0);
    // Front: cos = 1/sqrt(1.25) ~ 0.894; top: 0.5/sqrt(1.25) ~ 0.447; right: 0.
    EXPECT_NEAR(front, 228, 3);
    EXPECT_NEAR(top, 114, 3);
    EXPECT_EQ(right, 0);
}

TEST_F(Rendering, SmoothShadingInterpolatesVertexNormals)
{
    _Quelm3DShapeBegin(0);
    _Quelm3DShapeSetColor(0, 1, 1, 1);
    _Quelm3DShapeSetAmbientColor(0, 0, 0, 0);
    // Normals fan out left and right: the left edge faces the light, the right edge away.
    _Quelm3DVertex(-1, -1, 0, -1, 0, 1, 0, 0);
    _Quelm3DVertex(1, -1, 0, 1, 0, 1, 0, 0);
    _Quelm3DVertex(1, 1, 0, 1, 0, 1, 0, 0);
    _Quelm3DVertex(-1, 1, 0, -1, 0, 1, 0, 0);
    int32_t q[4] = { 1, 2, 3, 4 };
    _Quelm3DPolygon(4, q, 0);
    _Quelm3DAddShapeToScene(scene, _Quelm3DShapeEnd(0));
    _Quelm3DAddLightToScene(scene, _Quelm3DCreateLight(nullptr, 1, 0, 0, 0, 1, 0, -1, 1, 1, 1, 0, 3.14159f, 1));
    Frame();
    int left = Red(Pixel(21, 32)), middle = Red(Pixel(32, 32)), right = Red(Pixel(43, 32));
    EXPECT_GT(left, middle + 20);
    EXPECT_GT(middle, right);
}

TEST_F(Rendering, NormalsMadeForSmoothPolygonsFollowTheirVertices)
{
    // Smooth sampling without vertex normals: the square is lit by the normal of its faces.
    Quelm3dHandle sq = Square(0, 0, 0, 0.5f, 1, 1, 1, 0, 3);
    _Quelm3DShapeSetAmbientColor(sq, 0, 0, 0);
    _Quelm3DAddShapeToScene(scene, sq);
    _Quelm3DAddLightToScene(scene, _Quelm3DCreateLight(nullptr, 1, 0, 0, 0, 0, 0, -1, 1, 1, 1, 0, 3.14159f, 1));
    Frame();
    EXPECT_EQ(Red(Pixel(32, 32)), 255);
    // Turned 60 degrees about the vertical by moving its vertices: half the light.
    const float c = 0.5f * 0.5f, s = 0.5f * std::sqrt(3.0f) * 0.5f;
    const float turned[12] = { -c, -0.5f, s, c, -0.5f, -s, c, 0.5f, -s, -c, 0.5f, s };
    ASSERT_EQ(_Quelm3DSetVertices(sq, 4, turned), 4);
    Frame();
    EXPECT_NEAR(Red(Pixel(32, 32)), 128, 2);
    // A flat polygon sharing those vertices stays flat: its face is lit, not their normals.
    _Quelm3DForAllPolygonsInShapeChangeLightSampling(sq, 2);
    Frame();
    EXPECT_NEAR(Red(Pixel(32, 32)), 128, 2);
}

TEST_F(Rendering, NormalsFollowNonUniformScalesByTheInverseTranspose)
{
    // A square in the plane x + z = 0, stretched to twice its width: its surface now
    // faces (1, 0, 2) / sqrt(5), which takes cos = 2 / sqrt(5) of a light along -z. The
    // normal turned by the scale itself would face (2, 0, 1) / sqrt(5) and take half that.
    _Quelm3DAddLightToScene(scene, _Quelm3DCreateLight(nullptr, 1, 0, 0, 0, 0, 0, -1, 1, 1, 1, 0, 3.14159f, 1));
    const float k = 0.70710678f;
    for (bool vertexNormals : { false, true }) {
        SCOPED_TRACE(vertexNormals ? "smooth, normals given" : "flat");
        float n = vertexNormals ? k : 0;
        _Quelm3DShapeBegin(0);
        _Quelm3DShapeSetColor(0, 1, 1, 1);
        _Quelm3DShapeSetAmbientColor(0, 0, 0, 0);
        _Quelm3DVertex(-0.3f, -0.5f, 0.3f, n, 0, n, 0, 0);
        _Quelm3DVertex(0.3f, -0.5f, -0.3f, n, 0, n, 0, 0);
        _Quelm3DVertex(0.3f, 0.5f, -0.3f, n, 0, n, 0, 0);
        _Quelm3DVertex(-0.3f, 0.5f, 0.3f, n, 0, n, 0, 0);
        int32_t q[4] = { 1, 2, 3, 4 };
        _Quelm3DPolygon(4, q, 0);
        Quelm3dHandle sq = _Quelm3DShapeEnd(0);
        _Quelm3DScale(sq, 2, 1, 1, 1);
        _Quelm3DAddShapeToScene(scene, sq);
        Frame();
        EXPECT_NEAR(Red(Pixel(32, 32)), int(255 * 2 / std::sqrt(5.0f) + 0.5f), 2);
        _Quelm3DDeleteShape(sq);
    }
}

TEST_F(Rendering, PointAndSpotLightsReachOnlyWhatTheyFace)
{
    // Flat shading lights each face at its centre: one face on the light's axis, one off it.
    Quelm3dHandle onAxis = Square(0, 0, 0, 0.2f, 1, 1, 1, 0, 2);
    Quelm3dHandle offAxis = Square(1, 0, 0, 0.2f, 1, 1, 1, 0, 2);
    Quelm3dHandle behind = Square(-1, 0, 0, 0.2f, 1, 1, 1, 0, 2);
    _Quelm3DRotate(behind, 0, 1, 0, 180, 1);
    _Quelm3DShapeSetHints(behind, 1);
    for (Quelm3dHandle h : { onAxis, offAxis, behind }) {
        _Quelm3DShapeSetAmbientColor(h, 0, 0, 0);
        _Quelm3DAddShapeToScene(scene, h);
    }
    Quelm3dHandle point = _Quelm3DCreateLight(nullptr, 2, 0, 0, 1, 0, 0, -1, 1, 1, 1, 0, 3.14159f, 1);
    _Quelm3DAddLightToScene(scene, point);
    Frame();
    EXPECT_EQ(Red(Pixel(32, 32)), 255);
    EXPECT_NEAR(Red(Pixel(45, 32)), int(255 / std::sqrt(2.0f) + 0.5f), 2); // 45 degrees off
    EXPECT_EQ(Red(Pixel(19, 32)), 0);                                         // faces away
    _Quelm3DRemoveLightFromScene(scene, point);
    // A narrow spot on the centre face from in front.
    Quelm3dHandle spot = _Quelm3DCreateLight(nullptr, 3, 0, 0, 4, 0, 0, -1, 1, 1, 1, 0.05f, 0.1f, 1);
    _Quelm3DAddLightToScene(scene, spot);
    Frame();
    EXPECT_EQ(Red(Pixel(32, 32)), 255);
    EXPECT_EQ(Red(Pixel(45, 32)), 0);
}

TEST_F(Rendering, TexturedQuadSamplesTheRightTexels)
{
    Quelm3dHandle tex = _Quelm3DReadTexture(Data("quadrants4.bmp").c_str());
    ASSERT_NE(tex, 0u);
    Quelm3dHandle sq = Square(0, 0, 0, 1, 1, 1, 1);
    _Quelm3DForAllPolygonsInShapeSetPolygonTexture(sq, tex);
    _Quelm3DAddShapeToScene(scene, sq);
    Frame();
    // v = 0 is the bottom of the picture: top-left red, top-right green, bottom-left blue,
    // bottom-right yellow.
    EXPECT_EQ(Pixel(24, 24), 0xFF0000u);
    EXPECT_EQ(Pixel(40, 24), 0x00FF00u);
    EXPECT_EQ(Pixel(24, 40), 0x0000FFu);
    EXPECT_EQ(Pixel(40, 40), 0xFFFF00u);
}

TEST_F(Rendering, TexturesArePerspectiveCorrect)
{
    // A floor receding from the camera, striped in u across its depth: with affine mapping
    // the middle of the screen span would show the middle of the texture; with perspective
    // the nearer half covers more of the screen.
    Quelm3dHandle tex = _Quelm3DReadTexture(Data("quadrants4.bmp").c_str());
    _Quelm3DShapeBegin(0);
    _Quelm3DShapeSetLightSampling(0, 1);
    _Quelm3DVertex(-1, -1, 4, 0, 0, 0, 0, 0);
    _Quelm3DVertex(1, -1, 4, 0, 0, 0, 1, 0);
    _Quelm3DVertex(1, -1, -20, 0, 0, 0, 1, 1);
    _Quelm3DVertex(-1, -1, -20, 0, 0, 0, 0, 1);
    int32_t q[4] = { 1, 2, 3, 4 };
    _Quelm3DPolygon(4, q, 0);
    Quelm3dHandle floor = _Quelm3DShapeEnd(0);
    _Quelm3DForAllPolygonsInShapeSetPolygonTexture(floor, tex);
    _Quelm3DAddShapeToScene(scene, floor);
    Frame();
    // Find where the texture turns from the bottom (blue, near) to the top (red, far) half
    // on the centre-left column: filtered, the first row that is more red than blue.
    int boundary = -1;
    for (int y = 63; y >= 0; --y)
        if (Red(Pixel(28, y)) > Blue(Pixel(28, y))) {
            boundary = y;
            break;
        }
    ASSERT_GE(boundary, 0);
    // The depth half way (z = -8, 13 from the camera) lies at y = 32 + 6.4 / 13 * 64 ~ 36.9.
    EXPECT_NEAR(boundary, 36, 1);
}

TEST_F(Rendering, WireframeDrawsOnlyTheEdges)
{
    Quelm3dHandle sq = Square(0, 0, 0, 1, 1, 1, 1);
    _Quelm3DForAllPolygonsInShapeChangeGeometrySampling(sq, 2);
    _Quelm3DAddShapeToScene(scene, sq);
    Frame();
    EXPECT_EQ(Pixel(32, 32), 0u);
    int edge = 0;
    for (int x = 16; x < 48; ++x)
        edge += Pixel(x, 19) == 0xFFFFFFu || Pixel(x, 20) == 0xFFFFFFu;
    EXPECT_GE(edge, 24);
}

TEST_F(Rendering, TransparentOutlinesBlendEachPixelOnce)
{
    // A half-transparent green outline, straight and slanted: every pixel it covers shows
    // the same half green, corners included, and each side is one pixel wide.
    for (float turn : { 0.0f, 30.0f }) {
        SCOPED_TRACE(turn);
        Quelm3dHandle sq = Square(0, 0, 0, 1, 0, 1, 0, 0.5f, 1);
        _Quelm3DShapeSetGeometrySampling(sq, 2);
        _Quelm3DRotate(sq, 0, 0, 1, turn, 1);
        _Quelm3DAddShapeToScene(scene, sq);
        Frame();
        int covered = 0;
        for (int y = 0; y < 64; ++y) {
            int inRow = 0;
            for (int x = 0; x < 64; ++x) {
                uint32_t p = Pixel(x, y);
                if (p == 0)
                    continue;
                ++covered;
                ++inRow;
                EXPECT_EQ(p, 0x007F00u) << x << "," << y;
            }
            EXPECT_LE(inRow, turn == 0 ? 64 : 4) << y;
        }
        EXPECT_GT(covered, 40);
        _Quelm3DDeleteShape(sq);
    }
}

TEST_F(Rendering, OutlinesAndPointsCutByTheNearPlaneGainNoSideOrPoint)
{
    // A narrow strip of floor just under the eye, from behind the camera (z 10) to ahead of
    // it (z 0): the near plane cuts it 0.1 ahead, which projects onto row 38 between
    // columns 25 and 38. On screen are its far end, at the centre of row 32, and as an
    // outline its long sides, which meet row 38 only at the ends of the cut.
    for (int sampling : { 2, 1 }) {
        SCOPED_TRACE(sampling);
        _Quelm3DShapeBegin(0);
        _Quelm3DShapeSetColor(0, 1, 1, 1);
        _Quelm3DShapeSetLightSampling(0, 1);
        _Quelm3DShapeSetGeometrySampling(0, sampling);
        _Quelm3DVertex(-0.01f, -0.01f, 10, 0, 0, 0, 0, 0);
        _Quelm3DVertex(0.01f, -0.01f, 10, 0, 0, 0, 0, 0);
        _Quelm3DVertex(0.01f, -0.01f, 0, 0, 0, 0, 0, 0);
        _Quelm3DVertex(-0.01f, -0.01f, 0, 0, 0, 0, 0, 0);
        int32_t q[4] = { 1, 2, 3, 4 };
        _Quelm3DPolygon(4, q, 0);
        Quelm3dHandle floor = _Quelm3DShapeEnd(0);
        _Quelm3DAddShapeToScene(scene, floor);
        Frame();
        int lit = 0;
        for (int y = sampling == 2 ? 38 : 34; y < 64; ++y)
            for (int x = sampling == 2 ? 27 : 0; x < (sampling == 2 ? 38 : 64); ++x)
                lit += Pixel(x, y) != 0;
        EXPECT_EQ(lit, 0);
        EXPECT_EQ(Pixel(32, 32), 0xFFFFFFu);
        _Quelm3DDeleteShape(floor);
    }
}

TEST_F(Rendering, PointCloudDrawsOnlyTheVertices)
{
    Quelm3dHandle sq = Square(0, 0, 0, 1, 1, 1, 1);
    _Quelm3DForAllPolygonsInShapeChangeGeometrySampling(sq, 1);
    _Quelm3DAddShapeToScene(scene, sq);
    Frame();
    int lit = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            lit += Pixel(x, y) != 0;
    EXPECT_EQ(lit, 4);
    EXPECT_EQ(Pixel(32, 32), 0u);
}

TEST_F(Rendering, SharedPointsAndSidesOfTransparentShapesBlendOnce)
{
    // Two half-transparent quads sharing a side, as points (six) and as outlines (seven
    // sides): every pixel drawn is half green. (Where two outlines' corners meet, their
    // sides may both start in the corner's pixel.)
    for (int sampling : { 1, 2 }) {
        SCOPED_TRACE(sampling);
        _Quelm3DShapeBegin(0);
        _Quelm3DShapeSetColor(0, 0, 1, 0);
        _Quelm3DShapeSetLightSampling(0, 1);
        _Quelm3DShapeSetGeometrySampling(0, sampling);
        _Quelm3DShapeSetTransparency(0, 0.5f);
        const float xs[6] = { -1, 0, 0, -1, 1, 1 }, ys[6] = { -1, -1, 1, 1, -1, 1 };
        for (int i = 0; i < 6; ++i)
            _Quelm3DVertex(xs[i], ys[i], 0, 0, 0, 0, 0, 0);
        int32_t left[4] = { 1, 2, 3, 4 }, right[4] = { 2, 5, 6, 3 };
        _Quelm3DPolygon(4, left, 0);
        _Quelm3DPolygon(4, right, 0);
        Quelm3dHandle shape = _Quelm3DShapeEnd(0);
        _Quelm3DAddShapeToScene(scene, shape);
        Frame();
        int lit = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                if (Pixel(x, y) != 0) {
                    ++lit;
                    bool corner = (x == 32 || x == 19 || x == 44) && (y == 19 || y == 44);
                    if (sampling == 1 || !corner) {
                        EXPECT_EQ(Pixel(x, y), 0x007F00u) << x << "," << y;
                    }
                }
        if (sampling == 1)
            EXPECT_EQ(lit, 6);
        else
            EXPECT_GT(lit, 80);
        _Quelm3DDeleteShape(shape);
    }
}

TEST_F(Rendering, FogColourGrowsWithDistance)
{
    _Quelm3DSetSceneFogState(scene, 1);
    _Quelm3DSetSceneFogDistance(scene, 20);
    _Quelm3DSetSceneFogColor(scene, 0, 0, 1);
    _Quelm3DAddShapeToScene(scene, Square(-2, 0, 0, 0.5f, 1, 0, 0));   // 5 away
    _Quelm3DAddShapeToScene(scene, Square(0, 0, -5, 0.5f, 1, 0, 0));   // 10 away
    _Quelm3DAddShapeToScene(scene, Square(8, 0, -25, 2, 1, 0, 0));     // 30 away: all fog
    Frame();
    uint32_t nearPx = Pixel(6, 32), midPx = Pixel(32, 32), farPx = Pixel(52, 32);
    EXPECT_GT(Red(nearPx), Red(midPx));
    EXPECT_LT(Blue(nearPx), Blue(midPx));
    EXPECT_NEAR(Blue(nearPx), 64, 2);
    EXPECT_NEAR(Blue(midPx), 128, 2);
    EXPECT_EQ(farPx, 0x0000FFu);
    _Quelm3DSetSceneFogState(scene, 0);
    Frame();
    EXPECT_EQ(Pixel(32, 32), 0xFF0000u);
}

TEST_F(Rendering, BackdropShowsBehindGeometryFromItsOffset)
{
    Quelm3dHandle raster = _Quelm3DReadRaster(Data("backdrop8x2.bmp").c_str());
    ASSERT_NE(raster, 0u);
    EXPECT_EQ(_Quelm3DGetRasterWidth(raster), 8);
    EXPECT_EQ(_Quelm3DGetRasterHeight(raster), 2);
    _Quelm3DSetCameraBackdrop(camera, "backdrop8x2.bmp", raster);
    EXPECT_EQ(_Quelm3DGetCameraBackdrop(camera), raster);
    _Quelm3DSetCameraBackdropViewportRect(camera, 0, 0, 64, 64);
    _Quelm3DAddShapeToScene(scene, Square(0, 0, 0, 1, 1, 1, 1));
    Frame();
    EXPECT_EQ(Pixel(32, 32), 0xFFFFFFu);  // geometry in front
    EXPECT_EQ(Pixel(0, 0), 0xFF0000u);    // tiles: columns 0-3 red, 4-7 green, ...
    EXPECT_EQ(Pixel(4, 0), 0x00FF00u);
    EXPECT_EQ(Pixel(8, 63), 0xFF0000u);
    _Quelm3DSetCameraBackdropOffset(camera, 4, 1);
    Frame();
    EXPECT_EQ(Pixel(0, 0), 0x00FF00u);
    // Outside the backdrop rectangle the back colour shows.
    _Quelm3DSetCameraBackColor(camera, 0, 0, 1);
    _Quelm3DSetCameraBackdropViewportRect(camera, 0, 0, 10, 10);
    Frame();
    EXPECT_EQ(Pixel(20, 0), 0x0000FFu);
    // The rectangle is placed from the viewport's corner.
    _Quelm3DSetCameraBackdropOffset(camera, 0, 0);
    _Quelm3DSetCameraViewport(camera, 20, 20, 30, 30);
    _Quelm3DSetCameraBackdropViewportRect(camera, 0, 0, 30, 30);
    Frame();
    EXPECT_EQ(Pixel(20, 20), 0xFF0000u);
    EXPECT_EQ(Pixel(24, 20), 0x00FF00u);
    EXPECT_EQ(_Quelm3DDestroyCameraBackdrop(camera), 1);
    EXPECT_EQ(_Quelm3DGetCameraBackdrop(camera), 0u);
    EXPECT_EQ(_Quelm3DGetRasterWidth(raster), 0);
}

TEST_F(Rendering, TransparencyBlendsOverWhatIsBehind)
{
    _Quelm3DAddShapeToScene(scene, Square(0, 0, 1, 1, 1, 0, 0, 0.5f)); // near, half transparent
    _Quelm3DAddShapeToScene(scene, Square(0, 0, -1, 2, 0, 0, 1));      // far, opaque
    Frame();
    uint32_t c = Pixel(32, 32);
    EXPECT_NEAR(Red(c), 128, 2);
    EXPECT_NEAR(Blue(c), 127, 2);
    _Quelm3DShapeSetTransparency(0, 0);
}

TEST_F(Rendering, MaskedTextureLetsTheBackgroundThrough)
{
    Quelm3dHandle tex = _Quelm3DReadTexture(Data("quad24.bmp").c_str());
    Quelm3dHandle mask = _Quelm3DReadMaskRaster(Data("quadmask.bmp").c_str());
    ASSERT_EQ(_Quelm3DMaskTexture(tex, mask), tex);
    EXPECT_EQ(_Quelm3DGetRasterWidth(mask), 0); // taken over
    Quelm3dHandle sq = Square(0, 0, 0, 1, 1, 1, 1);
    _Quelm3DForAllPolygonsInShapeSetPolygonTexture(sq, tex);
    _Quelm3DAddShapeToScene(scene, sq);
    _Quelm3DSetCameraBackColor(camera, 0, 0, 0);
    Frame();
    // The square spans x and y 19.2 .. 44.8: the texels' centres are at 25.6 and 38.4.
    EXPECT_EQ(Pixel(25, 25), 0u); // masked-out left column
    uint32_t kept = Pixel(38, 25); // kept right column
    EXPECT_NEAR(Red(kept), 0, 8);
    EXPECT_NEAR(Green(kept), 255, 8);
    EXPECT_NEAR(Blue(kept), 0, 8);
}

TEST_F(Rendering, NearPlaneClipsPolygonsThatPassBehindTheCamera)
{
    // A long floor running under and behind the camera.
    _Quelm3DShapeBegin(0);
    _Quelm3DShapeSetLightSampling(0, 1);
    _Quelm3DShapeSetColor(0, 0, 1, 0);
    _Quelm3DVertex(-0.25f, -1, 50, 0, 0, 0, 0, 0);
    _Quelm3DVertex(0.25f, -1, 50, 0, 0, 0, 0, 0);
    _Quelm3DVertex(0.25f, -1, -50, 0, 0, 0, 0, 0);
    _Quelm3DVertex(-0.25f, -1, -50, 0, 0, 0, 0, 0);
    int32_t q[4] = { 1, 2, 3, 4 };
    _Quelm3DPolygon(4, q, 0);
    _Quelm3DAddShapeToScene(scene, _Quelm3DShapeEnd(0));
    Frame();
    EXPECT_EQ(Pixel(32, 63), 0x00FF00u); // the near part reaches the bottom of the image
    EXPECT_EQ(Pixel(32, 20), 0u);        // nothing above the horizon
    EXPECT_EQ(Pixel(2, 63), 0u);         // no stray triangle from behind the camera
}

TEST_F(Rendering, ZeroSizeViewportDrawsNothing)
{
    _Quelm3DAddShapeToScene(scene, Square(0, 0, 0, 1, 1, 1, 1));
    _Quelm3DSetCameraBackColor(camera, 1, 0, 0);
    Frame();
    EXPECT_EQ(Pixel(0, 0), 0xFF0000u);
    _Quelm3DSetCameraViewport(camera, 0, 0, 0, 0);
    _Quelm3DSetCameraBackColor(camera, 0, 1, 0);
    Frame();
    EXPECT_EQ(Pixel(0, 0), 0xFF0000u);
    // A viewport partly outside the image is cut to it.
    _Quelm3DSetCameraViewport(camera, 32, 32, 100, 100);
    Frame();
    EXPECT_EQ(Pixel(10, 10), 0xFF0000u);
    EXPECT_EQ(Pixel(40, 40), 0x00FF00u);
}

TEST_F(Rendering, StereoRendersTwoEyesIntoOneImage)
{
    Quelm3dHandle stereo = _Quelm3DCreateStereoCamera(64, 64, nullptr);
    _Quelm3DSetCameraPosition(stereo, 0, 0, 5);
    _Quelm3DSetCameraViewWindow(stereo, 0.5f, 0.5f);
    _Quelm3DAddShapeToScene(scene, Square(0, 0, 0, 1, 1, 1, 1));
    _Quelm3DBeginStereoCameraUpdate(stereo, nullptr);
    _Quelm3DClearStereoCameraViewport(stereo);
    _Quelm3DRenderStereoScene(scene);
    // The eyes see the square shifted apart.
    int leftEdge = -1, rightEdge = -1;
    for (int x = 0; x < 64 && (leftEdge < 0 || rightEdge < 0); ++x) {
        if (leftEdge < 0 && Quelm3DTestGetPixel(stereo, x, 32, 0))
            leftEdge = x;
        if (rightEdge < 0 && Quelm3DTestGetPixel(stereo, x, 32, 1))
            rightEdge = x;
    }
    EXPECT_GT(leftEdge, rightEdge);
    _Quelm3DEndStereoCameraUpdate(stereo);
    // Left eye in red, right eye in green and blue.
    EXPECT_EQ(Quelm3DTestGetPixel(stereo, leftEdge, 32, 0), 0xFFFFFFu);
    EXPECT_EQ(Quelm3DTestGetPixel(stereo, rightEdge, 32, 0), 0x00FFFFu);
}

TEST_F(Rendering, SpritesFaceTheCamera)
{
    Quelm3dHandle tex = _Quelm3DReadTexture(Data("quad24.bmp").c_str());
    Quelm3dHandle node = _Quelm3DCreateNode();
    Quelm3dHandle sprite = _Quelm3DCreateSprite(tex);
    ASSERT_NE(sprite, 0u);
    _Quelm3DShapeAddChild(node, sprite);
    _Quelm3DScale(node, 2, 2, 2, 1);
    _Quelm3DAddShapeToScene(scene, node);
    _Quelm3DSetCameraPosition(camera, 5, 0, 0);
    _Quelm3DSetCameraLookAt(camera, -1, 0, 0);
    Frame();
    // Near the centres of the top-left (red) and bottom-right (white) texels.
    uint32_t topLeft = Pixel(26, 26), bottomRight = Pixel(38, 38);
    EXPECT_GE(Red(topLeft), 200);
    EXPECT_LE(Green(topLeft), 50);
    EXPECT_LE(Blue(topLeft), 50);
    EXPECT_GE(Red(bottomRight), 200);
    EXPECT_GE(Green(bottomRight), 200);
    EXPECT_GE(Blue(bottomRight), 200);
}

TEST_F(Rendering, HiddenAndCulledNodesCostNothing)
{
    Quelm3dHandle parent = _Quelm3DCreateNode();
    _Quelm3DAddShapeToScene(scene, parent);
    for (int i = 0; i < 50; ++i) {
        Quelm3dHandle sq = Square(100 + float(i), 0, 0, 0.5f, 1, 1, 1); // far off to the side
        _Quelm3DShapeAddChild(parent, sq);
    }
    Quelm3dHandle visible = Square(0, 0, 0, 0.5f, 1, 1, 1);
    _Quelm3DShapeAddChild(parent, visible);
    Frame();
    Quelm3dTestRenderStats stats;
    Quelm3DTestGetRenderStats(&stats);
    EXPECT_EQ(stats.polygonsDrawn, 1);
    EXPECT_EQ(stats.nodesCulled, 50);
    _Quelm3DHideObject(parent);
    Frame();
    Quelm3DTestGetRenderStats(&stats);
    EXPECT_EQ(stats.nodesVisited, 0);
    EXPECT_EQ(Pixel(32, 32), 0u);
}

TEST_F(Rendering, AxisAlignedShapesTurnToTheCamera)
{
    struct Case {
        int alignment;
        bool visible;
    } cases[] = { { 0, false }, { 1, true }, { 2, true }, { 3, true } };
    // The camera looks along -x at a square that faces +z: edge-on unless it turns.
    _Quelm3DSetCameraPosition(camera, 5, 0, 0);
    _Quelm3DSetCameraLookAt(camera, -1, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alignment);
        Quelm3dHandle sq = Square(0, 0, 0, 1, 1, 1, 1);
        EXPECT_EQ(_Quelm3DShapeSetAxisAlignment(sq, c.alignment), 1);
        _Quelm3DAddShapeToScene(scene, sq);
        Frame();
        EXPECT_EQ(Pixel(25, 32) == 0xFFFFFFu, c.visible);
        _Quelm3dPick pick;
        EXPECT_EQ(_Quelm3DPickScene(scene, 25, 32, camera, &pick), c.visible ? 1 : 0);
        _Quelm3DDeleteShape(sq);
    }
    EXPECT_EQ(_Quelm3DShapeSetAxisAlignment(Square(0, 0, 0, 1, 1, 1, 1), 4), 0);
}

TEST_F(Rendering, EnvironmentMapsSampleByTheViewNormal)
{
    Quelm3dHandle tex = _Quelm3DReadTexture(Data("quadrants4.bmp").c_str());
    // A square facing the camera has the view normal (0, 0, -1) everywhere: the centre texel.
    _Quelm3DShapeBegin(0);
    _Quelm3DShapeSetLightSampling(0, 1);
    _Quelm3DVertex(-1, -1, 0, -0.6f, -0.6f, 1, 0, 0);
    _Quelm3DVertex(1, -1, 0, 0.6f, -0.6f, 1, 0, 0);
    _Quelm3DVertex(1, 1, 0, 0.6f, 0.6f, 1, 0, 0);
    _Quelm3DVertex(-1, 1, 0, -0.6f, 0.6f, 1, 0, 0);
    int32_t q[4] = { 1, 2, 3, 4 };
    _Quelm3DPolygon(4, q, 0);
    Quelm3dHandle sq = _Quelm3DShapeEnd(0);
    _Quelm3DForAllPolygonsInShapeSetPolygonTexture(sq, tex);
    _Quelm3DAddShapeToScene(scene, sq);
    EXPECT_EQ(_Quelm3DShapeEnvMap(sq), 1);
    Frame();
    // Normals leaning up and right pick the top-right (green) quadrant near that corner.
    EXPECT_EQ(Pixel(43, 21), 0x00FF00u);
    EXPECT_EQ(Pixel(21, 43), 0x0000FFu);
}

TEST_F(Rendering, WholeSubtreesOutOfViewAreSkippedUntilTheyMoveBack)
{
    Quelm3dHandle group = _Quelm3DCreateNode();
    Quelm3dHandle inner = _Quelm3DCreateNode();
    Quelm3dHandle sq = Square(0, 0, 0, 1, 1, 1, 1);
    _Quelm3DShapeAddChild(inner, sq);
    _Quelm3DShapeAddChild(group, inner);
    _Quelm3DAddShapeToScene(scene, group);
    _Quelm3DTranslate(sq, 50, 0, 0, 1);
    Frame();
    Quelm3dTestRenderStats stats;
    Quelm3DTestGetRenderStats(&stats);
    EXPECT_EQ(stats.nodesVisited, 1); // the group's box is out of view: nothing under it is visited
    EXPECT_EQ(Pixel(32, 32), 0u);
    // Each kind of change below the group brings it back.
    _Quelm3DTranslate(sq, -50, 0, 0, 1);
    Frame();
    EXPECT_EQ(Pixel(32, 32), 0xFFFFFFu);
    _Quelm3DTranslate(inner, 0, 50, 0, 1);
    Frame();
    EXPECT_EQ(Pixel(32, 32), 0u);
    _Quelm3DTransformByIdentity(inner);
    Frame();
    EXPECT_EQ(Pixel(32, 32), 0xFFFFFFu);
    float far[12] = { 99, 0, 0, 100, 0, 0, 100, 1, 0, 99, 1, 0 };
    _Quelm3DSetVertices(sq, 4, far);
    Frame();
    EXPECT_EQ(Pixel(32, 32), 0u);
    Quelm3dHandle other = Square(0, 0, 0, 1, 0, 1, 0);
    _Quelm3DShapeAddChild(inner, other);
    Frame();
    EXPECT_EQ(Pixel(32, 32), 0x00FF00u);
    _Quelm3DHideObject(other);
    Frame();
    EXPECT_EQ(Pixel(32, 32), 0u);
}

TEST_F(Rendering, HugePolygonsCloseToTheCameraAreCutNotDropped)
{
    // A floor of 20,000 units seen from just above it with a near plane of 0.025: its corners
    // project millions of pixels away.
    _Quelm3DSetCameraNearClipping(camera, 0.025f);
    _Quelm3DSetCameraFarClipping(camera, 20000);
    _Quelm3DSetCameraPosition(camera, 0, 0.05f, 0);
    _Quelm3DShapeBegin(0);
    _Quelm3DShapeSetLightSampling(0, 1);
    _Quelm3DShapeSetColor(0, 0, 1, 0);
    _Quelm3DVertex(-10000, 0, 10000, 0, 0, 0, 0, 0);
    _Quelm3DVertex(10000, 0, 10000, 0, 0, 0, 0, 0);
    _Quelm3DVertex(10000, 0, -10000, 0, 0, 0, 0, 0);
    _Quelm3DVertex(-10000, 0, -10000, 0, 0, 0, 0, 0);
    int32_t q[4] = { 1, 2, 3, 4 };
    _Quelm3DPolygon(4, q, 0);
    _Quelm3DAddShapeToScene(scene, _Quelm3DShapeEnd(0));
    Frame();
    EXPECT_EQ(Pixel(0, 63), 0x00FF00u);
    EXPECT_EQ(Pixel(63, 40), 0x00FF00u);
    EXPECT_EQ(Pixel(32, 20), 0u);
}

TEST_F(Rendering, ConcavePolygonsLeaveTheirNotchesEmpty)
{
    // An L: the notch at the top right must stay clear, for drawing and for picking alike.
    _Quelm3DShapeBegin(0);
    _Quelm3DShapeSetLightSampling(0, 1);
    _Quelm3DShapeSetColor(0, 1, 1, 1);
    const float corners[6][2] = { { -1, -1 }, { 1, -1 }, { 1, 0 }, { 0, 0 }, { 0, 1 }, { -1, 1 } };
    // Started at (1, 0): a fan from there would cover the notch.
    for (int i = 0; i < 6; ++i)
        _Quelm3DVertex(corners[(i + 2) % 6][0], corners[(i + 2) % 6][1], 0, 0, 0, 0, 0, 0);
    int32_t l[6] = { 1, 2, 3, 4, 5, 6 };
    ASSERT_EQ(_Quelm3DPolygon(6, l, 0), 1);
    _Quelm3DAddShapeToScene(scene, _Quelm3DShapeEnd(0));
    Frame();
    EXPECT_EQ(Pixel(26, 26), 0xFFFFFFu); // top-left arm
    EXPECT_EQ(Pixel(38, 38), 0xFFFFFFu); // bottom-right arm
    EXPECT_EQ(Pixel(26, 38), 0xFFFFFFu);
    EXPECT_EQ(Pixel(38, 26), 0u);        // the notch
    _Quelm3dPick pick;
    EXPECT_EQ(_Quelm3DPickScene(scene, 38, 26, camera, &pick), 0);
    EXPECT_EQ(_Quelm3DPickScene(scene, 26, 26, camera, &pick), 1);
}

TEST_F(Rendering, ParallelProjectionKeepsSizesAtEveryDistance)
{
    _Quelm3DSetCameraProjection(camera, 1);
    _Quelm3DSetCameraViewWindow(camera, 2, 2); // two world units either side
    _Quelm3DAddShapeToScene(scene, Square(-1, 0, -20, 0.5f, 1, 0, 0)); // far
    _Quelm3DAddShapeToScene(scene, Square(1, 0, 3, 0.5f, 0, 1, 0));    // near
    Frame();
    // Each square is a quarter of the image wide, at the same height, whatever its distance.
    EXPECT_EQ(Pixel(12, 32), 0xFF0000u);
    EXPECT_EQ(Pixel(7, 32), 0u);
    EXPECT_EQ(Pixel(51, 32), 0x00FF00u);
    EXPECT_EQ(Pixel(56, 32), 0u);
    EXPECT_EQ(Pixel(12, 25), 0xFF0000u);
    EXPECT_EQ(Pixel(51, 25), 0x00FF00u);
    _Quelm3dPick pick;
    ASSERT_EQ(_Quelm3DPickScene(scene, 12, 32, camera, &pick), 1);
    EXPECT_NEAR(pick.z, -20, 1e-4f);
}
