// Shared helpers of the GDI tests: a memory DC holding its own bitmap.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>
#include <win32/testing.h>

// Resets the win32 test state before each test and supplies an off-screen bitmap to draw on.
// MemoryDc keeps its bitmap selected for its whole lifetime, so GDI calls on dc land there, and At
// reads colours from the bitmap itself, independent of the DC's mapping and clipping.
class GdiTest : public ::testing::Test {
protected:
    void SetUp() override { Win32TestReset(); }
};

struct MemoryDc {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;

    MemoryDc(int width, int height, bool mono = false)
    {
        dc = CreateCompatibleDC(nullptr);
        bitmap = mono ? CreateBitmap(width, height, 1, 1, nullptr) : CreateBitmap(width, height, 1, 32, nullptr);
        old = SelectObject(dc, bitmap);
    }
    ~MemoryDc()
    {
        // A bitmap must not be selected in a DC when it is deleted, so the original one goes back
        // first.
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    MemoryDc(const MemoryDc&) = delete;
    MemoryDc& operator=(const MemoryDc&) = delete;

    void Fill(COLORREF c)
    {
        HBRUSH b = CreateSolidBrush(c);
        BITMAP bm{};
        GetObjectA(bitmap, sizeof bm, &bm);
        RECT r{0, 0, bm.bmWidth, bm.bmHeight};
        FillRect(dc, &r, b);
        DeleteObject(b);
    }
    COLORREF At(int x, int y) const { return Win32TestGetBitmapPixel(bitmap, x, y); }
};
