// Filling a container from a directory listing: 10,000 files listed into a details
// view, arranged and painted; the time and the heap the filled container holds.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <windows.h>
#include <win32/testing.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "kit/QuelmFind.h"
#include "kit/QuelmWindowProc.h"
#include "tests/TestSession.h"

namespace {

namespace fs = std::filesystem;


// Times a container from creation through listing, arranging and painting to deletion, and reports
// the heap it holds while filled. The files are written to a temporary folder first, and the
// session is started and the object class registered before the loop. Heap use is read before the
// container is made and again after it is painted, so the difference includes the container, its
// window and its children. The containers are gone before the session stops, and the folder is
// removed last.
size_t HeapInUse() { return mallinfo2().uordblks; }

void BM_FillDetailsViewFromAFolder(benchmark::State& state)
{
    const int files = static_cast<int>(state.range(0));
    // The process id in the name keeps two runs at the same time out of each other's files.
    const fs::path folder = fs::temp_directory_path() / ("vok-fill-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    for (int i = 0; i < files; ++i)
        std::ofstream(folder / ("document" + std::to_string(i) + ".txt")) << i;
    // The kit is given a Windows path: /tmp/vok-fill-bench-7 becomes C:\tmp\vok-fill-bench-7\*.*
    // once the slashes are turned.
    std::string spec = "C:" + folder.string() + "/*.*";
    for (char& c : spec) {
        if (c == '/')
            c = '\\';
    }

    Win32TestReset();
    TestSession session;
    session.StartByHand();
    QuelmInstantiationMgr* factory = session.factory;
    TestSession::RegisterObjectClass();

    size_t held = 0;
    for (auto _ : state) {
        const size_t before = HeapInUse();
        auto* container = static_cast<QuelmContainer*>(factory->NewObject(32, "", nullptr, nullptr));
        RECT area{0, 0, 800, 600};
        container->rcSetImageArea(&area);
        container->nSetViewType(3);
        container->nSetShowText(2);
        container->nSetWindowType(5);
        container->nSetFont(container->GetRecommendedFontForContainer());
        container->SetSearchSpecs(spec.c_str(), 2, "", 0, "", 0, "", 0, "", 0);
        container->CreateObjectWindow(nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr);
        container->Fill(nullptr);
        container->ArrangeChildren(1, 0, 0, 0);
        container->Paint(9, nullptr, nullptr);
        UpdateWindow(container->hwndGetObject());
        // Taken while the container is still alive. The value is overwritten in each iteration, so
        // the counters show the last one.
        held = HeapInUse() - before;
        // A short listing would make the time and the bytes per file meaningless, so the run is
        // marked as failed. SkipWithError does not leave the loop body, and the container is still
        // deleted below.
        if (container->nGetTotalObjects() != files)
            state.SkipWithError("the listing did not fill the container");
        // Deletion is inside the timed loop, and it also keeps one container's heap out of the
        // next iteration's starting figure.
        delete container;
    }
    state.counters["files"] = files;
    state.counters["heap_held_MB"] = static_cast<double>(held) / (1024.0 * 1024.0);
    state.counters["bytes_per_file"] = static_cast<double>(held) / files;

    session.Stop();
    fs::remove_all(folder);
}
BENCHMARK(BM_FillDetailsViewFromAFolder)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
