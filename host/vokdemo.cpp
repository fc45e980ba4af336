// vokdemo: shows a model in a window through the renderer and writes what the window
// shows to a PNG file.  Usage: vokdemo OUT.png [MODEL.rwx] [WIDTHxHEIGHT]
// A window larger than the screen grows the screen to hold it.

#include <windows.h>

#include "render3d/Quelm3DAPI.h"
#include "win32/testing.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

// Handles shared by main, which fills them, and the window procedure, which draws with them. They
// are zero until the window exists, so main sets them before it lets a paint happen.
struct Demo {
    Quelm3dHandle scene = 0;
    Quelm3dHandle camera = 0;
};

Demo g_demo;

// Draws the scene anew for each WM_PAINT: clear and render between the begin and end of the camera
// update, then copy the finished image to the window's DC.
LRESULT CALLBACK DemoWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        // BeginPaint also marks the window as painted. Without it WM_PAINT would keep coming and
        // the message loop in main would not run dry.
        HDC dc = BeginPaint(hwnd, &ps);
        _Quelm3DBeginCameraUpdate(g_demo.camera, hwnd);
        _Quelm3DClearCameraViewport(g_demo.camera);
        _Quelm3DRenderScene(g_demo.scene);
        _Quelm3DEndCameraUpdate(g_demo.camera);
        _Quelm3DShowCameraImage(g_demo.camera, dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// A POSIX path in the Windows form the renderer takes (drive C: is the POSIX root).
std::string WindowsPath(const std::string& posix)
{
    std::string path = "C:";
    for (char c : std::filesystem::absolute(posix).string())
        path += c == '/' ? '\\' : c;
    return path;
}

constexpr int kLargestSide = 8192;

void PrintUsage(std::FILE* out)
{
    std::fprintf(out,
                 "usage: vokdemo OUT.png [MODEL.rwx] [WIDTHxHEIGHT]\n"
                 "Shows an RWX model through the renderer in a window of the given size\n"
                 "(default 640x480, at most %dx%d) and writes the window to OUT.png.\n"
                 "The screen grows when the window does not fit on it.\n",
                 kLargestSide, kLargestSide);
}

// Reads WIDTHxHEIGHT exactly: both sides from 1 to the largest screen side, nothing after.
bool ParseSize(const char* text, int& width, int& height)
{
    // %n stores how many characters were read and is not counted in the result, so 2 means both
    // numbers were found. For "640x480x" used is 7 and text[7] is 'x', which is refused. The
    // outputs are written only on success, so main's defaults survive a failure.
    int w = 0, h = 0, used = 0;
    if (std::sscanf(text, "%dx%d%n", &w, &h, &used) != 2 || text[used] != '\0')
        return false;
    if (w < 1 || h < 1 || w > kLargestSide || h > kLargestSide)
        return false;
    width = w;
    height = h;
    return true;
}

}  // namespace

// Runs once without waiting for the user: set up, paint, save, exit. Returns 0 on success, 2 for a
// wrong command line and 1 when a later step fails.
int main(int argc, char** argv)
{
    // Options are looked for before the arguments are counted, so --help works with any number of
    // them. A lone "-" is not taken for an option.
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            PrintUsage(stdout);
            return 0;
        }
        if (argv[i][0] == '-' && argv[i][1] != '\0') {
            std::fprintf(stderr, "vokdemo: unknown option %s\n", argv[i]);
            PrintUsage(stderr);
            return 2;
        }
    }
    if (argc < 2 || argc > 4) {
        PrintUsage(stderr);
        return 2;
    }
    std::string model = argc > 2 ? argv[2] : VOK_DEMO_MODEL;
    int width = 640, height = 480;
    if (argc > 3 && !ParseSize(argv[3], width, height)) {
        std::fprintf(stderr, "vokdemo: size must be WIDTHxHEIGHT, each side from 1 to %d (got %s)\n", kLargestSide,
                     argv[3]);
        return 2;
    }

    // The window must fit on the screen, or what it shows would be cut off.
    SIZE screen = Win32TestGetScreenSize();
    if (width > screen.cx || height > screen.cy) {
        // Each side grows on its own and neither shrinks: a 1000x2000 window on a 1024x768 screen
        // asks for 1024x2000.
        const int grownWidth = width > screen.cx ? width : screen.cx;
        const int grownHeight = height > screen.cy ? height : screen.cy;
        if (!Win32TestSetScreenSize(grownWidth, grownHeight)) {
            std::fprintf(stderr, "vokdemo: the screen cannot grow to %dx%d for the window\n", grownWidth, grownHeight);
            return 1;
        }
    }

    int32_t startWord = 0;
    if (!_Quelm3DInit(0, 0, &startWord)) {
        std::fprintf(stderr, "vokdemo: the renderer did not start\n");
        return 1;
    }

    WNDCLASSA wc = {};
    wc.lpfnWndProc = DemoWindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hbrBackground = (HBRUSH)GetStockObject(BLACK_BRUSH);
    wc.lpszClassName = "VokDemo";
    RegisterClassA(&wc);
    // WS_POPUP has no border or title, so the client area is the full width by height that the
    // camera gets below.
    HWND hwnd = CreateWindowExA(0, "VokDemo", "VOK demo", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr,
                                nullptr, wc.hInstance, nullptr);
    if (!hwnd) {
        std::fprintf(stderr, "vokdemo: no window\n");
        return 1;
    }

    g_demo.scene = _Quelm3DCreateScene(hwnd);
    g_demo.camera = _Quelm3DCreateCamera(width, height, nullptr);
    _Quelm3DSetCameraBackColor(g_demo.camera, 0.08f, 0.1f, 0.18f);
    _Quelm3DSetCameraPosition(g_demo.camera, 0.0f, 3.2f, 6.5f);
    _Quelm3DPointCamera(g_demo.camera, 0.0f, 0.4f, 0.0f);
    // The view window has the window's proportions, so the model is not stretched: 640x480 gives
    // 0.5 by 0.375. The leading float keeps the division from being done in integers.
    _Quelm3DSetCameraViewWindow(g_demo.camera, 0.5f, 0.5f * height / width);

    Quelm3dHandle sun = _Quelm3DCreateLight(nullptr, 1, 0, 0, 0, -0.4f, -1.0f, -0.6f, 1, 1, 1, 0, 3.14159f, 0.9f);
    Quelm3dHandle fill = _Quelm3DCreateLight(nullptr, 1, 0, 0, 0, 0.7f, -0.3f, 0.5f, 1, 1, 1, 0, 3.14159f, 0.35f);
    _Quelm3DAddLightToScene(g_demo.scene, sun);
    _Quelm3DAddLightToScene(g_demo.scene, fill);

    Quelm3dHandle node = _Quelm3DCreateShapeFromFile(WindowsPath(model).c_str());
    if (!node) {
        std::fprintf(stderr, "vokdemo: cannot read the model %s\n", model.c_str());
        return 1;
    }
    _Quelm3DAddShapeToScene(g_demo.scene, node);

    // UpdateWindow sends WM_PAINT straight to the window procedure, so scene, camera and model
    // must be complete by now. The loop then handles what is queued and ends when nothing is left.
    UpdateWindow(hwnd);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);

    // The picture must be taken while the window still exists. The result is kept so that the
    // window and renderer are closed before a failure is reported.
    BOOL saved = Win32TestSaveWindowPng(hwnd, argv[1]);
    DestroyWindow(hwnd);
    _Quelm3DUninit(0);
    if (!saved) {
        std::fprintf(stderr, "vokdemo: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
