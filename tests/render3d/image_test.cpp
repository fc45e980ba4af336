#include "render3d/render3d_fixture.h"

#include <windows.h>

using CameraImage = Render3d;

TEST_F(CameraImage, IsADibSectionTheKitCanDrawIntoAndShow)
{
    _Quelm3DSetCameraBackColor(camera, 0, 0, 1);
    Frame();
    HDC image = _Quelm3DGetCameraImage(camera);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(_Quelm3DGetCameraImage(camera), image);
    // What was rendered before is in it; what is rendered now goes into it.
    EXPECT_EQ(GetPixel(image, 5, 5), RGB(0, 0, 255));
    _Quelm3DAddShapeToScene(scene, Square(0, 0, 0, 1, 1, 0, 0));
    Frame();
    EXPECT_EQ(GetPixel(image, 32, 32), RGB(255, 0, 0));
    // An overlay drawn by the kit.
    SetPixel(image, 1, 1, RGB(0, 255, 0));
    EXPECT_EQ(Pixel(1, 1), 0x00FF00u);

    // Show it on another DC: a 64x64 DIB section standing in for the window.
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 64;
    info.bmiHeader.biHeight = -64;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP target = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC window = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(window, target);
    EXPECT_EQ(_Quelm3DShowCameraImage(camera, window), 1);
    EXPECT_EQ(Win32TestGetBitmapPixel(target, 32, 32), RGB(255, 0, 0));
    EXPECT_EQ(Win32TestGetBitmapPixel(target, 1, 1), RGB(0, 255, 0));
    EXPECT_EQ(Win32TestGetBitmapPixel(target, 60, 3), RGB(0, 0, 255));
    EXPECT_EQ(_Quelm3DShowCameraImage(camera, nullptr), 0);
    SelectObject(window, old);
    DeleteDC(window);
    DeleteObject(target);

    // Destroying the camera gives its bitmap and DC back.
    int objects = Win32TestGdiObjectCount(), dcs = Win32TestDcCount();
    _Quelm3DDestroyCamera(camera);
    EXPECT_EQ(Win32TestGdiObjectCount(), objects - 1);
    EXPECT_EQ(Win32TestDcCount(), dcs - 1);
}
