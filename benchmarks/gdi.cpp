// GDI speed: full-screen block transfers (the renderer blits a frame each tick) and text.
#include <benchmark/benchmark.h>
#include <windows.h>
#include <win32/testing.h>

#include <cstring>
#include <vector>

namespace {

// Times GDI calls on a 1024 x 768 surface, with a screen DC as the blit target and a memory DC
// holding a bitmap as the blit source or the drawing surface. Each benchmark builds a Frame before
// its loop and lets the destructor release the DCs and the bitmap, so setup is not timed. Brushes,
// fonts and pens a benchmark makes are swapped for stock objects and deleted before the Frame goes
// away. Items processed are destination pixels for the transfers and characters for the single
// text line.
struct Frame {
    HDC screen;
    HDC memory;
    HBITMAP bitmap;
    HGDIOBJ old;
    // Set only for a DIB section, whose pixel memory belongs to the bitmap and goes with
    // DeleteObject; it stays null for a compatible bitmap.
    void* bits = nullptr;

    explicit Frame(bool section)
    {
        Win32TestReset();
        screen = GetDC(nullptr);
        memory = CreateCompatibleDC(screen);
        if (section) {
            BITMAPINFO info{};
            info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
            info.bmiHeader.biWidth = 1024;
            // A positive height makes the section bottom-up: its first row in memory is the lowest
            // one on the surface.
            info.bmiHeader.biHeight = 768;
            info.bmiHeader.biPlanes = 1;
            info.bmiHeader.biBitCount = 32;
            bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
            // Four bytes a pixel leave no row padding, so this covers the whole section: 1024 *
            // 768 * 4 = 3145728 bytes.
            std::memset(bits, 0x5A, 1024 * 768 * 4);
        } else {
            bitmap = CreateCompatibleBitmap(screen, 1024, 768);
        }
        old = SelectObject(memory, bitmap);
        // Both kinds of bitmap start out white, so the copy cases differ in the storage of the
        // source and not in its contents.
        PatBlt(memory, 0, 0, 1024, 768, WHITENESS);
    }
    ~Frame()
    {
        // The bitmap has to leave the DC before it is deleted, since GDI does not delete a bitmap
        // that is still selected.
        SelectObject(memory, old);
        DeleteObject(bitmap);
        DeleteDC(memory);
        ReleaseDC(nullptr, screen);
    }
};

// A full-screen blit from a device bitmap or a DIB section with one raster operation.
void BM_BitBltFullScreen(benchmark::State& state, bool fromDibSection, DWORD rop)
{
    Frame f(fromDibSection);
    for (auto _ : state)
        BitBlt(f.screen, 0, 0, 1024, 768, f.memory, 0, 0, rop);
    // One iteration counts as 786432 items, so the reported rate is pixels per second.
    state.SetItemsProcessed(state.iterations() * 1024 * 768);
}
BENCHMARK_CAPTURE(BM_BitBltFullScreen, Copy, false, DWORD(SRCCOPY));
BENCHMARK_CAPTURE(BM_BitBltFullScreen, FromDibSection, true, DWORD(SRCCOPY));
// SRCPAINT ORs the source into the destination, so destination pixels have to be read as well as
// written, unlike with SRCCOPY.
BENCHMARK_CAPTURE(BM_BitBltFullScreen, Paint, false, DWORD(SRCPAINT));

void BM_BitBltFullScreenGeneralRop(benchmark::State& state)
{
    // 0xB8074A goes through the general evaluator with a pattern.
    Frame f(false);
    HBRUSH brush = CreateSolidBrush(RGB(10, 200, 30));
    // The raster operation takes its pattern from the brush selected in the destination DC, which
    // is the screen here.
    SelectObject(f.screen, brush);
    for (auto _ : state)
        BitBlt(f.screen, 0, 0, 1024, 768, f.memory, 0, 0, 0xB8074A);
    // The stock brush takes the place of the solid one so that the solid brush is no longer in use
    // when it is deleted.
    SelectObject(f.screen, GetStockObject(WHITE_BRUSH));
    DeleteObject(brush);
    state.SetItemsProcessed(state.iterations() * 1024 * 768);
}
BENCHMARK(BM_BitBltFullScreenGeneralRop);

void BM_StretchBltHalfToFullScreen(benchmark::State& state)
{
    Frame f(false);
    SetStretchBltMode(f.screen, COLORONCOLOR);
    // A 512 x 384 corner of the source is doubled in both directions, so one source pixel covers a
    // 2 x 2 block.
    for (auto _ : state)
        StretchBlt(f.screen, 0, 0, 1024, 768, f.memory, 0, 0, 512, 384, SRCCOPY);
    state.SetItemsProcessed(state.iterations() * 1024 * 768);
}
BENCHMARK(BM_StretchBltHalfToFullScreen);

void BM_StretchBltFullToHalfAndScans(benchmark::State& state)
{
    Frame f(false);
    // No stretch mode is set here; the Win32 default, BLACKONWHITE, ANDs the dropped rows and
    // columns into the ones that are kept.
    for (auto _ : state)
        StretchBlt(f.screen, 0, 0, 512, 384, f.memory, 0, 0, 1024, 768, SRCCOPY);
    // Counts the 196608 pixels written, not the 786432 read.
    state.SetItemsProcessed(state.iterations() * 512 * 384);
}
BENCHMARK(BM_StretchBltFullToHalfAndScans);

void BM_StretchDibitsFullScreen32(benchmark::State& state)
{
    Frame f(false);
    std::vector<uint32_t> pixels(size_t(1024) * 768, 0x00336699);
    // The zeroed fields matter: a biCompression of 0 is BI_RGB, so 0x00336699 means red 0x33,
    // green 0x66 and blue 0x99.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 1024;
    info.bmiHeader.biHeight = 768;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    // Source and destination have the same size, so the transfer is timed without any scaling.
    for (auto _ : state)
        StretchDIBits(f.screen, 0, 0, 1024, 768, 0, 0, 1024, 768, pixels.data(), &info, DIB_RGB_COLORS, SRCCOPY);
    state.SetItemsProcessed(state.iterations() * 1024 * 768);
}
BENCHMARK(BM_StretchDibitsFullScreen32);

void BM_TextOutLine(benchmark::State& state)
{
    Frame f(false);
    // A negative height asks for a character height of 13 units; a positive one would be taken as
    // the cell height.
    HFONT font = CreateFontA(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0x22, "Arial");
    SelectObject(f.memory, font);
    // With a transparent background only the glyphs are drawn, without a filled box behind them.
    SetBkMode(f.memory, TRANSPARENT);
    const char* line = "The quick brown fox jumps over the lazy dog 0123456789";
    int n = int(std::strlen(line));
    for (auto _ : state)
        TextOutA(f.memory, 10, 10, line, n);
    SelectObject(f.memory, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TextOutLine);

void BM_DrawTextWordBreakParagraph(benchmark::State& state)
{
    Frame f(false);
    HFONT font = CreateFontA(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0x22, "Arial");
    SelectObject(f.memory, font);
    const char* text = "Objects and containers are shown as icons in windows; a container opens into a view of "
                       "its children, which can be moved, selected, dragged and dropped between views.";
    for (auto _ : state) {
        // The wrapping width is 210 - 10 = 200 pixels, which breaks the paragraph into several
        // lines.
        RECT r{10, 10, 210, 400};
        DrawTextA(f.memory, text, -1, &r, DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    }
    SelectObject(f.memory, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}
BENCHMARK(BM_DrawTextWordBreakParagraph);

// Outlines the kit draws: thin and wide lines across the frame, and filled shapes.
void BM_LinesAndShapes(benchmark::State& state)
{
    Frame f(false);
    HPEN wide = CreatePen(PS_SOLID, 5, RGB(0, 0, 128));
    for (auto _ : state) {
        SelectObject(f.memory, GetStockObject(BLACK_PEN));
        for (int i = 0; i < 16; ++i) {
            // The sixteen thin lines fan across the frame: i = 0 runs from (0, 0) to (1023, 767)
            // and i = 15 from (0, 720) to (1023, 47).
            MoveToEx(f.memory, 0, i * 48, nullptr);
            LineTo(f.memory, 1023, 767 - i * 48);
        }
        SelectObject(f.memory, wide);
        for (int i = 0; i < 4; ++i) {
            MoveToEx(f.memory, i * 256, 0, nullptr);
            LineTo(f.memory, 1023 - i * 256, 767);
        }
        // The shapes take a thin outline from this pen and their fill from the DC's current brush.
        // It also leaves the wide pen unselected at the end of the iteration.
        SelectObject(f.memory, GetStockObject(BLACK_PEN));
        Rectangle(f.memory, 10, 10, 500, 300);
        Ellipse(f.memory, 300, 200, 900, 700);
        RoundRect(f.memory, 100, 400, 600, 750, 40, 40);
    }
    SelectObject(f.memory, GetStockObject(BLACK_PEN));
    DeleteObject(wide);
}
BENCHMARK(BM_LinesAndShapes);

}  // namespace

BENCHMARK_MAIN();
