// The browser's records as the plug-in entries read them. Pointer-sized words keep their
// natural alignment; the 32-bit fields keep their order behind them.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

// One plug-in instance: the plug-in's data word (the instance's frame container), then
// the browser's own word.
struct QkPluginInstance {
    void* pdata;
    void* ndata;
};

struct QkPluginClipRect {
    uint16_t top;
    uint16_t left;
    uint16_t bottom;
    uint16_t right;
};

// The window the plug-in draws in.
struct QkPluginWindow {
    HWND window;
    int32_t x;
    int32_t y;
    uint32_t width;
    uint32_t height;
    QkPluginClipRect clipRect;
};

// One stream: the plug-in's data word (the memory stream while it is open), the
// browser's word, the URL.
struct QkPluginStream {
    void* pdata;
    void* ndata;
    const char* url;
    uint32_t end;
    uint32_t lastModified;
    void* notifyData;
};

typedef int16_t (*QkBrowserGetURL)(void* instance, const char* url, const char* target);

// The browser's function table; get-URL is the one entry called.
struct BrowserFunctionTable {
    uint16_t size;
    uint16_t version;
    QkBrowserGetURL geturl;
};

static_assert(offsetof(QkPluginInstance, pdata) == 0);
static_assert(offsetof(QkPluginInstance, ndata) == sizeof(void*));
static_assert(offsetof(QkPluginWindow, window) == 0);
static_assert(offsetof(QkPluginWindow, x) == sizeof(void*));
static_assert(offsetof(QkPluginWindow, y) == sizeof(void*) + 4);
static_assert(offsetof(QkPluginWindow, width) == sizeof(void*) + 8);
static_assert(offsetof(QkPluginWindow, height) == sizeof(void*) + 12);
static_assert(offsetof(QkPluginWindow, clipRect) == sizeof(void*) + 16);
static_assert(offsetof(QkPluginStream, pdata) == 0);
static_assert(offsetof(QkPluginStream, ndata) == sizeof(void*));
static_assert(offsetof(QkPluginStream, url) == 2 * sizeof(void*));
static_assert(offsetof(QkPluginStream, end) == 3 * sizeof(void*));
static_assert(offsetof(QkPluginStream, lastModified) == 3 * sizeof(void*) + 4);
static_assert(offsetof(QkPluginStream, notifyData) == 3 * sizeof(void*) + 8);
static_assert(offsetof(BrowserFunctionTable, size) == 0);
static_assert(offsetof(BrowserFunctionTable, version) == 2);
static_assert(offsetof(BrowserFunctionTable, geturl) == sizeof(void*));
