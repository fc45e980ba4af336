// Pictures of painting: a window as it shows on the layer's screen against the expected
// picture tests/data/expected/<name>.png, pixel for pixel. On a mismatch the actual
// picture is written beside it as <name>.actual.png (or <actualName>.actual.png, where
// several windows are held against one picture); VOK_UPDATE_EXPECTED=1 writes the
// expected picture instead.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>
#include <win32/testing.h>

#include <cstdlib>
#include <filesystem>
#include <string>

inline void ExpectWindowPicture(HWND window, const std::string& name, const std::string& actualName = "")
{
    const std::string expected = std::string(VOK_TEST_DATA) + "/expected/" + name + ".png";
    const std::string actual =
        std::string(VOK_TEST_DATA) + "/expected/" + (actualName.empty() ? name : actualName) + ".actual.png";
    if (const char* update = std::getenv("VOK_UPDATE_EXPECTED"); update && std::string(update) == "1") {
        EXPECT_TRUE(Win32TestSaveWindowPng(window, expected.c_str())) << expected;
        return;
    }
    const int differing = Win32TestCompareWindowPng(window, expected.c_str(), actual.c_str());
    if (differing == 0)
        std::filesystem::remove(actual);
    EXPECT_EQ(differing, 0) << name << ": "
                            << (differing < 0 ? std::string("no readable expected picture of the window's size")
                                              : std::to_string(differing) + " pixels differ")
                            << "; the actual picture is " << actual;
}

// How many opaque pixels of the icon, drawn at `size` pixels, differ on the screen from
// where it should show: at the image area's corner plus `inset` in the window's client
// area. -1 when the icon has no opaque pixel.
inline int IconPixelsDifferingOnScreen(HWND window, const RECT& imageArea, HICON icon, int size, POINT inset)
{
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP onBlack = CreateCompatibleBitmap(screen, 32, 32);
    HBITMAP onWhite = CreateCompatibleBitmap(screen, 32, 32);
    RECT all{0, 0, 32, 32};
    for (HBITMAP bitmap : {onBlack, onWhite}) {
        HGDIOBJ previous = SelectObject(memory, bitmap);
        FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(bitmap == onBlack ? BLACK_BRUSH : WHITE_BRUSH)));
        DrawIcon(memory, 0, 0, icon);
        SelectObject(memory, previous);
    }
    POINT corner{imageArea.left + inset.x, imageArea.top + inset.y};
    ClientToScreen(window, &corner);
    int opaque = 0;
    int differing = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const COLORREF black = Win32TestGetBitmapPixel(onBlack, x, y);
            if (black != Win32TestGetBitmapPixel(onWhite, x, y))
                continue;
            ++opaque;
            if (Win32TestGetScreenPixel(corner.x + x, corner.y + y) != black)
                ++differing;
        }
    }
    DeleteObject(onBlack);
    DeleteObject(onWhite);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return opaque ? differing : -1;
}
