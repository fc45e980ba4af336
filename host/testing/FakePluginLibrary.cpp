// A stand-in plug-in library for vokview's own tests: it exports a QKMapTable whose ten
// entries take every stream, ask for the URL named on a "#fetch " line with no target, and
// paint what they got: a blue band per stream across the top, a white stripe per 40 ms tick,
// a yellow square where each mouse button went down and a red one per key pressed. The input
// the window received is kept as text, one message a line (VokFakePluginInputLog).

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

HWND g_window = nullptr;
WNDPROC g_pageProc = nullptr;
int g_streams = 0;
int g_ticks = 0;
std::vector<POINT> g_presses;
int g_keys = 0;
std::string g_inputLog;

void Paint()
{
    if (!g_window || !IsWindow(g_window))
        return;
    HDC dc = GetDC(g_window);
    RECT client;
    GetClientRect(g_window, &client);
    HBRUSH back = CreateSolidBrush(RGB(0x20, 0x40, 0x20));
    FillRect(dc, &client, back);
    DeleteObject(back);
    HBRUSH band = CreateSolidBrush(RGB(0x30, 0x60, 0xE0));
    for (int i = 0; i < g_streams; ++i) {
        RECT r = {4, 4 + i * 12, client.right - 4, 12 + i * 12};
        FillRect(dc, &r, band);
    }
    DeleteObject(band);
    HBRUSH stripe = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    for (int i = 0; i < g_ticks; ++i) {
        RECT r = {4 + i * 8, client.bottom - 20, 8 + i * 8, client.bottom - 4};
        FillRect(dc, &r, stripe);
    }
    HBRUSH press = CreateSolidBrush(RGB(0xFF, 0xE0, 0x00));
    for (const POINT& p : g_presses) {
        RECT r = {p.x - 2, p.y - 2, p.x + 3, p.y + 3};
        FillRect(dc, &r, press);
    }
    DeleteObject(press);
    HBRUSH key = CreateSolidBrush(RGB(0xE0, 0x20, 0x20));
    for (int i = 0; i < g_keys; ++i) {
        RECT r = {client.right - 10 - i * 8, client.bottom - 32, client.right - 4 - i * 8, client.bottom - 26};
        FillRect(dc, &r, key);
    }
    DeleteObject(key);
    ReleaseDC(g_window, dc);
}

const char* InputName(UINT message)
{
    switch (message) {
    case WM_KEYDOWN: return "WM_KEYDOWN";
    case WM_KEYUP: return "WM_KEYUP";
    case WM_SYSKEYDOWN: return "WM_SYSKEYDOWN";
    case WM_SYSKEYUP: return "WM_SYSKEYUP";
    case WM_CHAR: return "WM_CHAR";
    case WM_MOUSEMOVE: return "WM_MOUSEMOVE";
    case WM_LBUTTONDOWN: return "WM_LBUTTONDOWN";
    case WM_LBUTTONUP: return "WM_LBUTTONUP";
    case WM_LBUTTONDBLCLK: return "WM_LBUTTONDBLCLK";
    case WM_RBUTTONDOWN: return "WM_RBUTTONDOWN";
    case WM_RBUTTONUP: return "WM_RBUTTONUP";
    case WM_MBUTTONDOWN: return "WM_MBUTTONDOWN";
    case WM_MBUTTONUP: return "WM_MBUTTONUP";
    case WM_SETFOCUS: return "WM_SETFOCUS";
    case WM_KILLFOCUS: return "WM_KILLFOCUS";
    default: return nullptr;
    }
}

// The page's own procedure, with the input it receives written down first.
LRESULT CALLBACK PageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const WNDPROC next = g_pageProc;
    if (const char* name = InputName(message)) {
        char line[96];
        if (message >= WM_MOUSEMOVE && message <= WM_MBUTTONUP) {
            const int x = static_cast<int16_t>(LOWORD(lParam)), y = static_cast<int16_t>(HIWORD(lParam));
            std::snprintf(line, sizeof line, "%s %d %d 0x%llx\n", name, x, y, static_cast<unsigned long long>(wParam));
            if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN ||
                message == WM_LBUTTONDBLCLK)
                g_presses.push_back(POINT{x, y});
        } else if (message == WM_CHAR) {
            std::snprintf(line, sizeof line, "%s %c\n", name, static_cast<char>(wParam));
        } else if (message == WM_SETFOCUS || message == WM_KILLFOCUS) {
            std::snprintf(line, sizeof line, "%s\n", name);
        } else {
            std::snprintf(line, sizeof line, "%s 0x%02llx\n", name, static_cast<unsigned long long>(wParam));
            if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN)
                ++g_keys;
        }
        g_inputLog += line;
        if (message != WM_MOUSEMOVE && message != WM_SETFOCUS && message != WM_KILLFOCUS)
            Paint();
    }
    return next ? CallWindowProcA(next, window, message, wParam, lParam) : DefWindowProcA(window, message, wParam, lParam);
}

void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
{
    ++g_ticks;
    Paint();
}

struct Instance {
    void* data;
};
struct Window {
    HWND window;
};
struct Stream {
    void* data;
    void* browser;
    const char* url;
};
typedef int16_t (*GetUrl)(void*, const char*, const char*);
struct Functions {
    uint16_t size;
    uint16_t version;
    GetUrl getUrl;
};

int16_t Initialize(HINSTANCE) { return 0; }
int16_t Shutdown() { return 0; }
int16_t New(char*, void* instance, uint16_t, int16_t, char**, char**, void*)
{
    static_cast<Instance*>(instance)->data = nullptr;
    g_streams = 0;
    g_ticks = 0;
    g_presses.clear();
    g_keys = 0;
    g_inputLog.clear();
    return 0;
}
void Destroy(void*)
{
    if (g_window && IsWindow(g_window)) {
        KillTimer(g_window, 1);
        if (g_pageProc)
            SetWindowLongPtrA(g_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_pageProc));
    }
    g_pageProc = nullptr;
    g_window = nullptr;
}
int16_t SetWindow(void*, void* window)
{
    HWND page = static_cast<Window*>(window)->window;
    if (page != g_window) {
        if (g_window && IsWindow(g_window) && g_pageProc)
            SetWindowLongPtrA(g_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_pageProc));
        g_window = page;
        g_pageProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(g_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PageProc)));
    }
    SetTimer(g_window, 1, 40, &Tick);
    return 0;
}
int16_t NewStream(void*, char*, void* stream, int, uint16_t* type)
{
    static_cast<Stream*>(stream)->data = new std::string();
    *type = 1;
    return 0;
}
void StreamAsFile(void*, void*, const char*) {}
int32_t WriteReady(void*, void*) { return 0x0FFFFFFF; }
int32_t Write(void*, void* stream, int32_t, int32_t length, void* data)
{
    static_cast<std::string*>(static_cast<Stream*>(stream)->data)->append(static_cast<const char*>(data),
                                                                          static_cast<size_t>(length));
    return length;
}
int16_t DestroyStream(void* instance, void* stream, int16_t reason, void* functions)
{
    auto* text = static_cast<std::string*>(static_cast<Stream*>(stream)->data);
    static_cast<Stream*>(stream)->data = nullptr;
    if (reason == 0) {
        ++g_streams;
        const size_t fetch = text->find("#fetch ");
        if (fetch != std::string::npos) {
            const size_t end = text->find('\n', fetch);
            const std::string url = text->substr(fetch + 7, end == std::string::npos ? end : end - fetch - 7);
            static_cast<Functions*>(functions)->getUrl(instance, url.c_str(), nullptr);
        }
        Paint();
    }
    delete text;
    return 0;
}

template <typename F>
void (*Entry(F f))()
{
    return reinterpret_cast<void (*)()>(f);
}

}  // namespace

typedef void (*MapEntry)();

extern "C" {
__attribute__((visibility("default"))) const char* VokFakePluginInputLog() { return g_inputLog.c_str(); }

// The table has a name of its own and is exported as QKMapTable by an alias: the host's tests
// load this library into a process that holds the real library too, and the sanitizer would
// take two globals of one name for a violation of the one-definition rule.
MapEntry VokFakePluginMapTable[10] = {
    Entry(&Initialize),   Entry(&Shutdown),   Entry(&New),   Entry(&Destroy), Entry(&SetWindow),
    Entry(&NewStream),    Entry(&StreamAsFile), Entry(&WriteReady), Entry(&Write), Entry(&DestroyStream),
};
}

// An alias made by the assembler, which the sanitizer does not see.
asm(".globl QKMapTable\n"
    "\t.type QKMapTable, %object\n"
    "\t.set QKMapTable, VokFakePluginMapTable\n"
    "\t.size QKMapTable, 80\n");
