// A stand-in plug-in library for vokview's own tests: it exports a QKMapTable whose ten
// entries take every stream, ask for the URL named on a "#fetch " line with no target, and
// paint what they got: a blue band per stream across the top, a white stripe per 40 ms tick.

#include <windows.h>

#include <cstdint>
#include <string>

namespace {

HWND g_window = nullptr;
int g_streams = 0;
int g_ticks = 0;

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
    ReleaseDC(g_window, dc);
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
    return 0;
}
void Destroy(void*)
{
    if (g_window)
        KillTimer(g_window, 1);
    g_window = nullptr;
}
int16_t SetWindow(void*, void* window)
{
    g_window = static_cast<Window*>(window)->window;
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

} // namespace

typedef void (*MapEntry)();

extern "C" {
__attribute__((visibility("default"))) MapEntry QKMapTable[10] = {
    Entry(&Initialize),   Entry(&Shutdown),   Entry(&New),   Entry(&Destroy), Entry(&SetWindow),
    Entry(&NewStream),    Entry(&StreamAsFile), Entry(&WriteReady), Entry(&Write), Entry(&DestroyStream),
};
}
