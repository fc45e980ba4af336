// Building 100,000 indexed faces into 3D shapes: a grid of 250 x 400 quadrilaterals over
// 251 x 401 points, through each face-set builder of Quelm3DShape, one-sided and with
// back faces. Reported: the time of one build, and the memory the built shape holds
// (heap growth while the shape lives, and the peak resident set of the run).
#include "kit/QuelmKit.h"
#include "kit/QuelmLibrary.h"
#include "kit/QuelmSessionMgr.h"
#include "render3d/Quelm3DAPI.h"
#include "render3d/Quelm3DTesting.h"
#include "tests/TestSession.h"
#include "win32/testing.h"
#include "world3d/Quelm3DShape.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kColumns = 250;
constexpr int kRows = 400;
constexpr int kFaces = kColumns * kRows;

struct Grid {
    std::vector<float> points;
    std::vector<int32_t> indices;
};

const Grid& TheGrid()
{
    static const Grid grid = [] {
        Grid g;
        for (int j = 0; j <= kRows; ++j) {
            for (int i = 0; i <= kColumns; ++i)
                g.points.insert(g.points.end(), {static_cast<float>(i), 0.01f * static_cast<float>((i * j) % 7),
                                                 static_cast<float>(j)});
        }
        for (int j = 0; j < kRows; ++j) {
            for (int i = 0; i < kColumns; ++i) {
                const int a = j * (kColumns + 1) + i;
                g.indices.insert(g.indices.end(), {a, a + 1, a + kColumns + 2, a + kColumns + 1, -1});
            }
        }
        return g;
    }();
    return grid;
}

// Heap bytes in use now.
double HeapBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

double PeakBytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) * 1024.0;
}

// A real session over a fresh Windows directory, with the 3D layer reset around it.
class Session {
public:
    Session()
    {
        Quelm3DTestReset();
        Win32TestReset();
        m_session.MakeWindowsFolder("bench-world3d-" + std::to_string(::getpid()));
        m_session.StartReal("bench.ini");
    }
    ~Session()
    {
        m_session.Stop();
        Quelm3DTestReset();
    }
    QuelmSessionMgr* get() const { return m_session.manager; }

private:
    TestSession m_session;
};

void BuildFaces(benchmark::State& state)
{
    const bool second = state.range(0) == 2;
    const int culling = static_cast<int>(state.range(1));
    Session session;
    if (!session.get()) {
        state.SkipWithError("no kit session");
        return;
    }
    const Grid& grid = TheGrid();
    std::vector<float> points = grid.points;
    std::vector<int32_t> indices = grid.indices;
    _Quelm3dShapeIndexedPrimitive record{};
    record.coordinates = points.data();
    record.coordinateCount = static_cast<uint32_t>(points.size() / 3);
    record.coordinateIndices = indices.data();
    record.coordinateIndexCount = static_cast<uint32_t>(indices.size());

    double held = 0;
    int polygons = 0;
    for (auto _ : state) {
        const double before = HeapBytes();
        auto shape = std::make_unique<Quelm3DShape>(session.get());
        shape->CreateNode();
        shape->bSetCulling(culling);
        _Quelm3dState material{};
        const Quelm3dHandle built =
            second ? shape->SetShapeIndexedPrimitive2(&record, &material) : shape->SetShapeIndexedPrimitive(&record, &material);
        benchmark::DoNotOptimize(built);
        state.PauseTiming();
        held = HeapBytes() - before;
        Quelm3dTestNode node{};
        Quelm3DTestGetNode(built, &node);
        polygons = node.polygonCount;
        shape.reset();
        state.ResumeTiming();
    }
    state.counters["faces"] = kFaces;
    state.counters["polygons"] = polygons;
    state.counters["held_MiB"] = held / (1024.0 * 1024.0);
    state.counters["peak_MiB"] = PeakBytes() / (1024.0 * 1024.0);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kFaces);
}

}  // namespace

// Arguments: builder (1 plain, 2 every face its own corners where shared), culling.
BENCHMARK(BuildFaces)
    ->ArgNames({"builder", "culling"})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Args({2, 1})
    ->Args({2, 0})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
