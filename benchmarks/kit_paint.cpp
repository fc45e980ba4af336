// Painting and sorting a container: a tiled background over a large window, the
// double-buffered repaint of a container of icons, and sorting many children.
#include <benchmark/benchmark.h>

#include <windows.h>
#include <win32/testing.h>

#include <string>

#include "kit/QuelmWindowProc.h"
#include "tests/TestSession.h"

namespace {

// Times background tiling, window repainting and title sorting on containers made through a
// running kit session. The constructor resets the Win32 layer, starts the session and registers
// the object class, in that order, before a container is made. Each benchmark declares its Session
// first and deletes its container at the end of the function, so the container is gone when the
// destructor stops the session.
struct Session : TestSession {
    Session()
    {
        Win32TestReset();
        StartByHand();
        RegisterObjectClass();
    }
    ~Session()
    {
        Stop();
    }
    // The caller owns the container and must delete it before the Session is destroyed.
    QuelmContainer* Container(int width, int height)
    {
        auto* c = static_cast<QuelmContainer*>(factory->NewObject(32, "", nullptr, nullptr));
        RECT area{0, 0, width, height};
        c->rcSetImageArea(&area);
        return c;
    }
};

// The caller owns the bitmap. The screen DC is needed only to give it the screen's colour format.
HBITMAP OnePixel()
{
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, static_cast<int>(1), 1);
    ReleaseDC(nullptr, screen);
    return bitmap;
}

// A 1 x 1 tile over a 1024 x 768 client area.
void BM_TiledBackground(benchmark::State& state)
{
    Session session;
    QuelmContainer* container = session.Container(1024, 768);
    container->nSetBackgroundType(14);
    HBITMAP tile = OnePixel();
    container->hSetImage(tile);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    // Made compatible with the screen and not with the memory DC: a new memory DC holds a
    // monochrome bitmap, and the canvas would become monochrome too.
    HBITMAP canvas = CreateCompatibleBitmap(screen, 1024, 768);
    ReleaseDC(nullptr, screen);
    HGDIOBJ previous = SelectObject(memory, canvas);
    // At one pixel a tile, covering the area takes 1024 * 768 = 786432 tiles if they are drawn one
    // by one.
    for (auto _ : state)
        container->RenderImageBackground(1, memory, nullptr);
    SelectObject(memory, previous);
    DeleteObject(canvas);
    DeleteDC(memory);
    // The container lets go of the tile before the bitmap is deleted, because the container itself
    // outlives it by a line.
    container->hSetImage(nullptr);
    DeleteObject(tile);
    delete container;
}
BENCHMARK(BM_TiledBackground);

// The buffered repaint of a window of n icons with titles.
void BM_RepaintIcons(benchmark::State& state)
{
    Session session;
    QuelmContainer* container = session.Container(640, 480);
    container->nSetWindowType(5);
    container->nSetFont(container->GetRecommendedFontForContainer());
    for (int i = 0; i < state.range(0); ++i) {
        QuelmObject* child = session.factory->NewObject(267, "", container, nullptr);
        std::string title = "Object " + std::to_string(i);
        child->SetTitle(const_cast<char*>(title.c_str()));
    }
    container->CreateObjectWindow(nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr);
    container->ArrangeChildren(1, 0, 0, 0);
    for (auto _ : state) {
        container->Paint(9, nullptr, nullptr);
        // UpdateWindow has a pending WM_PAINT handled at once, so that painting falls inside the
        // iteration and is not left in the queue.
        UpdateWindow(container->hwndGetObject());
    }
    delete container;
}
BENCHMARK(BM_RepaintIcons)->Arg(20)->Arg(200);

// Sorting n children by title, from reversed order.
void BM_SortByTitle(benchmark::State& state)
{
    Session session;
    QuelmContainer* container = session.Container(100, 100);
    container->nSetSortType(1);
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // Retitling and creating children is setup, so the clock runs only for SortChildren.
        state.PauseTiming();
        int i = 0;
        // From the second round on, the children stand in the order the last sort left. Numbering
        // them downwards in that order, 999999 and then 999998, gives the sort reversed titles
        // again.
        for (QuelmObject* child = container->pGetFirstChild(); child; child = child->pGetNextSibling(), ++i) {
            std::string title = std::to_string(1000000 - i);
            child->SetTitle(const_cast<char*>(title.c_str()));
        }
        // Creates the n children in the first round; later rounds find the count already reached
        // and add none.
        while (container->nGetTotalObjects() < n)
            session.factory->NewObject(267, "", container, nullptr);
        state.ResumeTiming();
        container->SortChildren(0);
    }
    state.SetItemsProcessed(state.iterations() * n);
    delete container;
}
BENCHMARK(BM_SortByTitle)->Arg(100)->Arg(2000);

}  // namespace

BENCHMARK_MAIN();
