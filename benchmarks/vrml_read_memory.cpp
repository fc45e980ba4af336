// The peak resident set of reading the generated 2,000-separator world (43 MB), each road
// in a process of its own so that one road's peak is not another's:
//   memory_copy      the parser over a memory stream that copies the caller's bytes
//   memory_borrowed  the parser over the caller's bytes, not copied
//   file             the parser over the file, read through the buffered file stream
//   file_build       nReadVrmlFile: the file parsed and built into a 3D view
//   memory_build     nReadVrmlFromMemory over the borrowed bytes, parsed and built
// The memory roads count the caller's bytes, read whole from the file into a block of its
// size. VOK_BENCH_WORLD names a world to read instead (make_bench_world 2000 OUT.wrl).
// This measures memory, not time: each figure is one read.
#include "benchmarks/vrml_roads.h"
#include "kit/QuelmInstantiationMgr.h"
#include "kit/QuelmStreamFile.h"
#include "kit/QuelmStreamMemory.h"
#include "render3d/Quelm3DTesting.h"
#include "tests/TestSession.h"
#include "win32/testing.h"
#include "world3d/Quelm3DContainer.h"
#include "world3d/QuelmVRML.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

enum Road { MemoryCopy, MemoryBorrowed, File, FileBuild, MemoryBuild };

using vrmlroads::Folder;
using vrmlroads::Parse;
using vrmlroads::StatusKiB;
using vrmlroads::WholeFile;
using vrmlroads::WorldFile;

LRESULT CALLBACK ViewProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, m, wp, lp); }

// A 3D view in a window of its own, as a viewer has one.
template <typename ReadInto> bool Build(ReadInto read)
{
    Win32TestReset();
    Win32SetWindowsDirectory((Folder() / "windows").c_str());
    TestSession kit;
    if (!kit.StartReal("bench.ini"))
        return false;
    WNDCLASSA wc{};
    wc.lpfnWndProc = ViewProc;
    wc.lpszClassName = "BenchMemoryView";
    wc.cbWndExtra = 2 * sizeof(void*);
    RegisterClassA(&wc);
    HWND window =
        CreateWindowExA(0, "BenchMemoryView", "", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr, nullptr, nullptr);
    auto* view = dynamic_cast<Quelm3DContainer*>(kit.factory->NewObject(37, "", nullptr, nullptr));
    if (!view)
        return false;
    view->hwndSetObject(window);
    view->AttachObjectToWindow(0);
    view->LightsCamerasAction();
    read(view);
    const bool built = QuelmLastReadCounts().shapesMade > 0;
    delete view;
    DestroyWindow(window);
    return built;
}

// Reads the world by one road; answers the peak resident set in KiB, or -1.
long ReadByRoad(Road road, const std::string& file)
{
    bool ok = false;
    char windowsName[4096] = {};
    Win32WindowsPathOf(file.c_str(), windowsName, sizeof windowsName);
    switch (road) {
    case MemoryCopy: {
        const std::vector<char> bytes = WholeFile(file);
        QuelmStreamMemory stream(bytes.data(), static_cast<UINT>(bytes.size()));
        ok = Parse(stream);
        break;
    }
    case MemoryBorrowed: {
        const std::vector<char> bytes = WholeFile(file);
        QuelmStreamMemory stream(bytes.data(), static_cast<UINT>(bytes.size()), QuelmStreamMemory::Borrow);
        ok = Parse(stream);
        break;
    }
    case File: {
        QuelmStreamFile stream(QUELM_STREAM_FILE);
        ok = stream.Open(windowsName, 0, 0) && Parse(stream);
        break;
    }
    case FileBuild:
        ok = Build([&](Quelm3DContainer* view) { nReadVrmlFile(view, windowsName); });
        break;
    case MemoryBuild: {
        const std::vector<char> bytes = WholeFile(file);
        QuelmStreamMemory stream(bytes.data(), static_cast<UINT>(bytes.size()), QuelmStreamMemory::Borrow);
        ok = Build([&](Quelm3DContainer* view) { nReadVrmlFromMemory(view, &stream); });
        break;
    }
    }
    return ok ? StatusKiB("VmHWM") : -1;
}

void PeakRSS(benchmark::State& state)
{
    const Road road = static_cast<Road>(state.range(0));
    const std::string file = WorldFile();
    long peak = -1;
    for (auto _ : state) {
        if (!vrmlroads::InChildProcess([&] { return ReadByRoad(road, file); }, peak))
            peak = -1;
    }
    if (peak < 0) {
        state.SkipWithError("the world did not read");
        return;
    }
    state.counters["world_MB"] = static_cast<double>(std::filesystem::file_size(file)) / 1e6;
    state.counters["peak_RSS_MB"] = static_cast<double>(peak) * 1024.0 / 1e6;
}

}  // namespace

BENCHMARK(PeakRSS)
    ->ArgName("road")
    ->Arg(MemoryCopy)
    ->Arg(MemoryBorrowed)
    ->Arg(File)
    ->Arg(FileBuild)
    ->Arg(MemoryBuild)
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
