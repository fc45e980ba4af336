// Reading generated worlds into a set-up 3D view through the memory read entry point:
// parse, build and finish. Each world is `separators` separators, each with a material,
// a transform and a 20 x 20 grid of points with its 361 quads as one indexed face set,
// and a cube in every fiftieth; and a world whose USEs multiply. Reported: the time of one load, the text size, the heap
// the built world holds and the peak resident set of the run.
#include "kit/QuelmInstantiationMgr.h"
#include "kit/QuelmKit.h"
#include "kit/QuelmLibrary.h"
#include "kit/QuelmSessionMgr.h"
#include "kit/QuelmStreamMemory.h"
#include "render3d/Quelm3DTesting.h"
#include "win32/testing.h"
#include "world3d/Quelm3DContainer.h"
#include "world3d/QuelmVRML.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

std::string World(int separators)
{
    std::string text = "#VRML V1.0 ascii\n";
    char line[160];
    for (int s = 0; s < separators; ++s) {
        std::snprintf(line, sizeof(line),
                      "Separator {\n Material { diffuseColor %.6f %.6f 0.500000 }\n"
                      " Transform { translation %.6f 0.000000 %.6f }\n Coordinate3 { point [\n",
                      (s % 10) / 10.0, (s % 7) / 7.0, (s % 20) * 25.0, (s / 20) * 25.0);
        text += line;
        for (int j = 0; j < 20; ++j) {
            for (int i = 0; i < 20; ++i) {
                std::snprintf(line, sizeof(line), "  %.6f %.6f %.6f,\n", i * 1.0, 0.1 * ((i * j + s) % 5), j * 1.0);
                text += line;
            }
        }
        text += " ] }\n IndexedFaceSet { coordIndex [\n";
        for (int j = 0; j < 19; ++j) {
            for (int i = 0; i < 19; ++i) {
                const int a = j * 20 + i;
                std::snprintf(line, sizeof(line), "  %d, %d, %d, %d, -1,\n", a, a + 1, a + 21, a + 20);
                text += line;
            }
        }
        text += " ] }\n";
        if (s % 50 == 0)
            text += " Cube { width 3 height 3 depth 3 }\n";
        text += "}\n";
    }
    return text;
}

// A 7 KB world where each name uses the one before twice: about 2^199 cubes described.
std::string UseBomb()
{
    std::string text = "#VRML V1.0 ascii\nDEF n0 Cube {}\n";
    for (int i = 1; i < 200; ++i)
        text += "DEF n" + std::to_string(i) + " Group { USE n" + std::to_string(i - 1) + " USE n" +
                std::to_string(i - 1) + " }\n";
    return text;
}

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

LRESULT CALLBACK ViewProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, m, wp, lp); }

void LoadWorld(benchmark::State& state)
{
    const int separators = static_cast<int>(state.range(0));
    const std::string text = separators > 0 ? World(separators) : UseBomb();
    Quelm3DTestReset();
    Win32TestReset();
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("bench-world-load-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    Win32SetWindowsDirectory(folder.c_str());
    QuelmSessionMgr* session = QkInitializeQuelmKit(QkGetKitModule(), nullptr, nullptr, nullptr,
                                                    const_cast<char*>("bench.ini"), nullptr, 0);
    if (!session) {
        state.SkipWithError("no kit session");
        return;
    }
    WNDCLASSA wc{};
    wc.lpfnWndProc = ViewProc;
    wc.lpszClassName = "BenchWorldView";
    wc.cbWndExtra = 2 * sizeof(void*);
    RegisterClassA(&wc);

    double held = 0;
    long long shapes = 0;
    long long polygons = 0;
    long long vertices = 0;
    for (auto _ : state) {
        state.PauseTiming();
        HWND window = CreateWindowExA(0, "BenchWorldView", "", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr, nullptr,
                                      nullptr);
        auto* view = dynamic_cast<Quelm3DContainer*>(
            session->pGetQuelmInstantiationMgr()->NewObject(37, "", nullptr, nullptr));
        view->hwndSetObject(window);
        view->AttachObjectToWindow(0);
        view->LightsCamerasAction();
        QuelmStreamMemory stream(text.data(), static_cast<UINT>(text.size()));
        const double before = HeapBytes();
        state.ResumeTiming();
        QuelmReadVrmlFromMemory(view, &stream);
        state.PauseTiming();
        held = HeapBytes() - before;
        shapes = QuelmLastReadCounts().shapesMade;
        polygons = QuelmLastReadCounts().polygons;
        vertices = QuelmLastReadCounts().vertices;
        delete view;
        DestroyWindow(window);
        state.ResumeTiming();
    }
    state.counters["text_MiB"] = static_cast<double>(text.size()) / (1024.0 * 1024.0);
    state.counters["shapes"] = static_cast<double>(shapes);
    state.counters["polygons"] = static_cast<double>(polygons);
    state.counters["vertices"] = static_cast<double>(vertices);
    state.counters["held_MiB"] = held / (1024.0 * 1024.0);
    state.counters["peak_MiB"] = PeakBytes() / (1024.0 * 1024.0);
    UninitQuelmKit(session);
    Quelm3DTestReset();
    std::filesystem::remove_all(folder);
}

}  // namespace

// Separators 0: the world whose USEs multiply, cut at the build's budget.
// 400 to 3200 doubling: the load grows linearly with the world.
BENCHMARK(LoadWorld)
    ->ArgName("separators")
    ->Arg(400)
    ->Arg(800)
    ->Arg(1600)
    ->Arg(2000)
    ->Arg(3200)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

BENCHMARK_MAIN();
