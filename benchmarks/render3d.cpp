// Rendering rate of the software renderer: a lit, textured scene of about 100,000
// triangles (100 spheres of 1,024), and the time of one pick.
#include "render3d/Quelm3DAPI.h"
#include "render3d/Quelm3DTesting.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// A 64x64 24-bit BMP checkerboard, written once to a temporary file.
std::string WriteTexture()
{
    // The path is fixed, so each Scene that is built writes the same bytes to the same file again.
    std::string path = "/tmp/bench_render3d_texture.bmp";
    const int w = 64, h = 64, rowBytes = w * 3;
    // The pixels follow a 14-byte file header and a 40-byte info header, 54 bytes in all. A row of
    // 192 bytes is already a multiple of four, as BMP requires, so no padding is added. Header
    // fields not set below stay zero.
    std::vector<unsigned char> file(54 + rowBytes * h);
    // Writes the lowest byte first, which is the BMP byte order whatever the host's own order is.
    auto put32 = [&](int at, unsigned v) {
        for (int i = 0; i < 4; ++i)
            file[at + i] = (unsigned char)(v >> (8 * i));
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, unsigned(file.size()));
    // Offset of the first pixel, which must match the 54 used for the buffer size and for p below.
    put32(10, 54);
    put32(14, 40);
    put32(18, w);
    put32(22, h);
    file[26] = 1;
    file[28] = 24;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* p = &file[54 + y * rowBytes + x * 3];
            // Squares are 8 pixels wide: at x = 9, y = 3 the sum is 1 + 0, which is odd and so
            // dark.
            bool dark = ((x / 8) + (y / 8)) % 2;
            // BMP stores blue, green, red, so the dark squares are red 160, green 90, blue 40.
            p[0] = dark ? 40 : 220;
            p[1] = dark ? 90 : 200;
            p[2] = dark ? 160 : 240;
        }
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);
    return path;
}

// Builds the whole scene in its constructor and draws one frame there, so that the triangle counts
// are known and first-time work is done before a benchmark starts its loop.
struct Scene {
    Quelm3dHandle scene = 0, camera = 0;
    int triangles = 0;      // rasterised in one frame, after back faces are culled
    int sceneTriangles = 0; // in the scene

    Scene(int width, int height, int offscreenNodes = 0)
    {
        Quelm3DTestReset();
        int32_t start;
        _Quelm3DInit(0, 0, &start);
        scene = _Quelm3DCreateScene(nullptr);
        camera = _Quelm3DCreateCamera(width, height, nullptr);
        _Quelm3DSetCameraPosition(camera, 0, 0, 14);
        // The height follows the aspect ratio so that pixels stay square: 640 x 480 gives 0.6 by
        // 0.45.
        _Quelm3DSetCameraViewWindow(camera, 0.6f, 0.6f * float(height) / float(width));
        _Quelm3DSetCameraNearClipping(camera, 0.1f);
        _Quelm3DSetCameraFarClipping(camera, 100);
        _Quelm3DSetCameraBackColor(camera, 0.2f, 0.2f, 0.2f);
        Quelm3dHandle texture = _Quelm3DReadTexture(WriteTexture().c_str());
        _Quelm3DAddLightToScene(scene, _Quelm3DCreateLight(nullptr, 1, 0, 0, 0, -0.1f, -1, -0.5f, 1, 1, 1, 0, 3.14159f, 1));
        _Quelm3DAddLightToScene(scene, _Quelm3DCreateLight(nullptr, 2, 5, 5, 10, 0, 0, -1, 1, 0.9f, 0.8f, 0, 3.14159f, 0.5f));
        for (int i = 0; i < 100; ++i) {
            // Colour, texture modes and geometry go in between Begin and End. End returns the
            // handle that the texture, the position and the scene call need, so those come after
            // it.
            _Quelm3DShapeBegin(0);
            _Quelm3DShapeSetColor(0, 0.9f, 0.9f, 0.9f);
            _Quelm3DShapeSetTextureModes(0, 2);
            _Quelm3DSphere(0.45f, 7, 0);
            Quelm3dHandle s = _Quelm3DShapeEnd(0);
            _Quelm3DForAllPolygonsInShapeSetPolygonTexture(s, texture);
            // The spheres form a 10 x 10 grid one unit apart: i = 37 lands at (2.5, -1.5). With a
            // radius of 0.45 neighbours do not touch.
            _Quelm3DTranslate(s, float(i % 10) - 4.5f, float(i / 10) - 4.5f, 0, 1);
            _Quelm3DAddShapeToScene(scene, s);
            Quelm3dTestNode info;
            Quelm3DTestGetNode(s, &info);
            // A polygon of k corners counts as k - 2 triangles, so a quad adds 2.
            for (int p = 0; p < info.polygonCount; ++p)
                sceneTriangles += Quelm3DTestGetPolygon(s, p, nullptr, 0) - 2;
        }
        // Nodes outside the view, under one parent: culled by their boxes.
        Quelm3dHandle parent = _Quelm3DCreateNode();
        _Quelm3DAddShapeToScene(scene, parent);
        for (int i = 0; i < offscreenNodes; ++i) {
            _Quelm3DShapeBegin(0);
            // The bits of k give the unit square's corners in the order (0,0), (1,0), (0,1),
            // (1,1).
            for (int k = 0; k < 4; ++k)
                _Quelm3DVertex(float(k & 1), float(k >> 1), 0, 0, 0, 1, 0, 0);
            // Corner numbers start at 1. The order 1, 2, 4, 3 walks round the square; 1, 2, 3, 4
            // would cross over itself.
            int32_t q[4] = { 1, 2, 4, 3 };
            _Quelm3DPolygon(4, q, 0);
            Quelm3dHandle s = _Quelm3DShapeEnd(0);
            // Placed from x = 100 to 199, while the grid of spheres ends at x = 4.95.
            _Quelm3DTranslate(s, 100.0f + float(i % 100), float(i / 100), 0, 1);
            _Quelm3DShapeAddChild(parent, s);
        }
        // The statistics read below come from this frame, so it has to be drawn once the scene is
        // complete.
        Frame();
        Quelm3dTestRenderStats stats;
        Quelm3DTestGetRenderStats(&stats);
        triangles = stats.trianglesRasterised;
    }

    // Begin names the camera; RenderScene takes only the scene, so it has to run between Begin and
    // End. The viewport is cleared first so that nothing of the last frame remains.
    void Frame()
    {
        _Quelm3DBeginCameraUpdate(camera, nullptr);
        _Quelm3DClearCameraViewport(camera);
        _Quelm3DRenderScene(scene);
        _Quelm3DEndCameraUpdate(camera);
    }
};

void BM_RenderFrame(benchmark::State& state)
{
    Scene s(int(state.range(0)), int(state.range(1)));
    for (auto _ : state)
        s.Frame();
    // kIsRate divides the iteration count by the elapsed time, which gives frames per second.
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    // The drawn and scene counts were taken once in the constructor and do not grow with the
    // iterations.
    state.counters["drawn"] = s.triangles;
    state.counters["scene"] = s.sceneTriangles;
}
BENCHMARK(BM_RenderFrame)->Args({ 640, 480 })->Args({ 1024, 768 })->Unit(benchmark::kMillisecond);

// The same frame inside a scene graph of 20,000 further nodes that are out of view.
void BM_RenderFrameLargeGraph(benchmark::State& state)
{
    Scene s(640, 480, 20000);
    for (auto _ : state)
        s.Frame();
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderFrameLargeGraph)->Unit(benchmark::kMillisecond);

void BM_Pick(benchmark::State& state)
{
    Scene s(640, 480);
    int x = 0;
    for (auto _ : state) {
        _Quelm3dPick pick;
        // The pick moves along row 240 from x = 200 to 439 and starts over, so the time is an
        // average over different places and not that of one pixel.
        _Quelm3DPickScene(s.scene, 200 + (x++ % 240), 240, s.camera, &pick);
        benchmark::DoNotOptimize(pick);
    }
}
BENCHMARK(BM_Pick)->Unit(benchmark::kMicrosecond);

// One concave face of n corners (a star of alternating radii, or a comb of teeth on a
// straight back): built, and picked once, which needs its triangles.
void BM_LargeFace(benchmark::State& state)
{
    const int n = int(state.range(0));
    const bool comb = state.range(1) != 0;
    Quelm3DTestReset();
    int32_t start;
    _Quelm3DInit(0, 0, &start);
    Quelm3dHandle camera = _Quelm3DCreateCamera(64, 64, nullptr);
    _Quelm3DSetCameraPosition(camera, 0, 0, 5);
    std::vector<int32_t> corners(static_cast<size_t>(n));
    // Corner numbers start at 1. The list is the same for each round, so it is filled once outside
    // the timing.
    for (int i = 0; i < n; ++i)
        corners[size_t(i)] = i + 1;
    for (auto _ : state) {
        // Creating the scene is left out of the time; building the face and picking it are
        // measured together.
        state.PauseTiming();
        Quelm3dHandle scene = _Quelm3DCreateScene(nullptr);
        state.ResumeTiming();
        _Quelm3DShapeBegin(0);
        for (int i = 0; i < n; ++i) {
            float x, y;
            if (comb) {
                // All corners but the last two zigzag between y = 0 and y = 1. For n = 10000,
                // corner 9998 is (2, -1) and corner 9999 is (-2, -1), which close the straight
                // back.
                const int teeth = n - 2;
                x = i < teeth ? -2 + 4.0f * float(i) / float(teeth) : i == teeth ? 2.0f : -2.0f;
                y = i < teeth ? (i % 2 ? 1.0f : 0.0f) : -1.0f;
            } else {
                // Even corners lie on a circle of radius 1 and odd ones on 0.8, so every other
                // corner is concave.
                const float a = 6.2831853f * float(i) / float(n), r = i % 2 ? 0.8f : 1.0f;
                x = r * std::cos(a);
                y = r * std::sin(a);
            }
            _Quelm3DVertex(x, y, 0, 0, 0, 1, 0, 0);
        }
        _Quelm3DPolygon(n, corners.data(), 0);
        Quelm3dHandle shape = _Quelm3DShapeEnd(0);
        _Quelm3DAddShapeToScene(scene, shape);
        _Quelm3dPick pick;
        // Pixel (32, 32) is the middle of the 64 x 64 view.
        _Quelm3DPickScene(scene, 32, 32, camera, &pick);
        benchmark::DoNotOptimize(pick);
        state.PauseTiming();
        // The face is removed from the renderer in each round, outside the timing, so that faces
        // of up to a million corners do not pile up.
        _Quelm3DDestroyScene(scene);
        _Quelm3DDeleteShape(shape);
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
}
// The product gives six cases: three corner counts, each as a star (0) and as a comb (1).
BENCHMARK(BM_LargeFace)
    ->ArgsProduct({ { 10000, 100000, 1000000 }, { 0, 1 } })
    ->ArgNames({ "corners", "comb" })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
