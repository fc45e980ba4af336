// Shared set-up of the renderer tests: a fresh library, a camera looking down -z from
// (0, 0, 5) at a 64x64 image, and helpers to build simple shapes.
#pragma once

#include "render3d/Quelm3DAPI.h"
#include "render3d/Quelm3DTesting.h"
#include "win32/testing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Test files use this class under aliases, which gives each group its own suite name with the same
// set-up. The handles are made anew for each test.
class Render3d : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The renderer first: it gives back its DIB sections before the layer forgets them.
        Quelm3DTestReset();
        Win32TestReset();
        // Starts at -1 so that the 0 checked below must have been written by the call.
        int32_t start = -1;
        context = _Quelm3DInit(0, 0, &start);
        ASSERT_NE(context, 0u);
        EXPECT_EQ(start, 0);
        scene = _Quelm3DCreateScene(nullptr);
        camera = _Quelm3DCreateCamera(64, 64, nullptr);
        ASSERT_NE(scene, 0u);
        ASSERT_NE(camera, 0u);
        _Quelm3DSetCameraPosition(camera, 0, 0, 5);
        _Quelm3DSetCameraLookAt(camera, 0, 0, -1);
        _Quelm3DSetCameraLookUp(camera, 0, 1, 0);
        // These are half extents at distance 1. At z = 0, 5 away, half the image spans 2.5 units,
        // so one unit is 32 / 2.5 = 12.8 pixels; the pixel positions expected by the tests rest on
        // this.
        _Quelm3DSetCameraViewWindow(camera, 0.5f, 0.5f);
        _Quelm3DSetCameraNearClipping(camera, 0.1f);
        _Quelm3DSetCameraFarClipping(camera, 100);
    }
    void TearDown() override { Quelm3DTestReset(); }

    static std::string Data(const std::string& name) { return std::string(VOK_TEST_DATA) + "/render3d/" + name; }

    // A square in the plane z at (cx, cy), facing +z, lit by default.
    Quelm3dHandle Square(float cx, float cy, float z, float half, float r, float g, float b, float transparency = 0,
                         int lightSampling = 1)
    {
        _Quelm3DShapeBegin(0);
        _Quelm3DShapeSetColor(0, r, g, b);
        _Quelm3DShapeSetLightSampling(0, lightSampling);
        _Quelm3DShapeSetTransparency(0, transparency);
        // The corners run counter-clockwise seen from +z, which turns the face that way. The last
        // two values are texture coordinates, with v = 0 at the bottom edge.
        _Quelm3DVertex(cx - half, cy - half, z, 0, 0, 0, 0, 0);
        _Quelm3DVertex(cx + half, cy - half, z, 0, 0, 0, 1, 0);
        _Quelm3DVertex(cx + half, cy + half, z, 0, 0, 0, 1, 1);
        _Quelm3DVertex(cx - half, cy + half, z, 0, 0, 0, 0, 1);
        // Vertex numbers start at 1, in the order the vertices were added.
        int32_t q[4] = { 1, 2, 3, 4 };
        _Quelm3DPolygon(4, q, 0);
        // The shape is not in a scene yet; the caller has to add it before it can be drawn or
        // picked.
        return _Quelm3DShapeEnd(0);
    }

    void Frame()
    {
        // Rendering names no camera, so it has to stand between the begin and end calls of the one
        // meant. Scene changes reach Pixel only after another Frame.
        _Quelm3DBeginCameraUpdate(camera, nullptr);
        _Quelm3DClearCameraViewport(camera);
        _Quelm3DRenderScene(scene);
        _Quelm3DEndCameraUpdate(camera);
    }

    // Gives 0x00RRGGBB with row 0 at the top. GDI's RGB() puts red in the lowest byte instead, so
    // its values don't suit the channel helpers below.
    uint32_t Pixel(int x, int y) const { return Quelm3DTestGetPixel(camera, x, y, 0); }
    static int Red(uint32_t c) { return int((c >> 16) & 255); }
    static int Green(uint32_t c) { return int((c >> 8) & 255); }
    static int Blue(uint32_t c) { return int(c & 255); }

    Quelm3dHandle context = 0, scene = 0, camera = 0;
};

#define EXPECT_VEC3_EQ(x, y, z, ex, ey, ez) \
    do {                                    \
        EXPECT_FLOAT_EQ(x, ex);             \
        EXPECT_FLOAT_EQ(y, ey);             \
        EXPECT_FLOAT_EQ(z, ez);             \
    } while (0)

#define EXPECT_VEC3_NEAR(x, y, z, ex, ey, ez, eps) \
    do {                                           \
        EXPECT_NEAR(x, ex, eps);                   \
        EXPECT_NEAR(y, ey, eps);                   \
        EXPECT_NEAR(z, ez, eps);                   \
    } while (0)
