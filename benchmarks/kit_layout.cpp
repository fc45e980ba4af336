// Laying children out: the free cell of a new object among n placed ones, arranging n
// children into grid cells, and finding the child under a point among n.
#include <benchmark/benchmark.h>

#include <windows.h>
#include <win32/testing.h>

#include "tests/TestSession.h"

namespace {

struct Session : TestSession {
    Session()
    {
        Win32TestReset();
        StartByHand();
    }
    ~Session()
    {
        delete container;
        Stop();
    }
    // A windowless icon view of n children, arranged into cells of 75 x 60.
    void Fill(int n, int width)
    {
        container = static_cast<QuelmContainer*>(factory->NewObject(32, "", nullptr, nullptr));
        RECT area{0, 0, width, 100000};
        container->rcSetImageArea(&area);
        container->nSetViewType(5);
        for (int i = 0; i < n; ++i) {
            QuelmObject* child = factory->NewObject(267, "", container, nullptr);
            child->SetTitle(const_cast<char*>("An object"));
            child->SetStyleFlagOn(QUELM_STYLE_PLACED);
        }
        container->ArrangeChildren(1, width / 75, 75, 60);
        container->nSetViewType(2);
    }
    QuelmContainer* container = nullptr;
};

// Every cell before the free one is tested against every placed child.
void BM_FreeCellAmongPlaced(benchmark::State& state)
{
    Session session;
    session.Fill(static_cast<int>(state.range(0)), 750);
    QuelmObject* fresh = session.factory->NewObject(267, "", session.container, nullptr);
    for (auto _ : state) {
        fresh->Position(-1, -1);
        benchmark::DoNotOptimize(fresh->rcGetImageArea()->top);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FreeCellAmongPlaced)->RangeMultiplier(4)->Range(16, 1024)->Complexity();

void BM_ArrangeIntoCells(benchmark::State& state)
{
    Session session;
    session.Fill(static_cast<int>(state.range(0)), 750);
    session.container->nSetViewType(5);
    for (auto _ : state)
        session.container->ArrangeChildren(1, 10, 75, 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ArrangeIntoCells)->Arg(100)->Arg(1000)->Arg(10000);

// The point lies on the first child: searched back to front, every other child is passed.
void BM_HitTestBackToFront(benchmark::State& state)
{
    Session session;
    session.Fill(static_cast<int>(state.range(0)), 750);
    POINT point{10, 10};
    OBJECTFROMPOINTSTRUCT result{};
    for (auto _ : state) {
        session.container->ChildObjectFromPoint(&point, &result, 0, 0);
        benchmark::DoNotOptimize(result.object);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_HitTestBackToFront)->Arg(100)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
