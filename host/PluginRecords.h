// The records the browser hands to the plug-in entries, in the layout of this 64-bit build.
// Pointer-sized fields come first and keep their natural alignment; the 32-bit fields
// keep their order, so each record is the 32-bit one with its pointers widened.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace host {

// Plug-in error codes (16-bit) and the reasons a stream ends.
constexpr int16_t PLUGIN_NO_ERROR = 0;
constexpr int16_t PLUGIN_GENERIC_ERROR = 1;
constexpr int16_t PLUGIN_INVALID_INSTANCE = 2;

constexpr int16_t STREAM_DONE = 0;
constexpr int16_t STREAM_NETWORK_ERROR = 1;
constexpr int16_t STREAM_USER_BREAK = 2;

// Stream types the plug-in may ask for in NewStream.
constexpr uint16_t STREAM_TYPE_NORMAL = 1;
constexpr uint16_t STREAM_TYPE_SEEK = 2;
constexpr uint16_t STREAM_TYPE_AS_FILE = 3;
constexpr uint16_t STREAM_TYPE_AS_FILE_ONLY = 4;

// Instance modes passed to New.
constexpr uint16_t PLUGIN_EMBEDDED = 1;
constexpr uint16_t PLUGIN_FULL_PAGE = 2;

// One plug-in instance: the plug-in's data word first, the browser's own word after it.
struct PluginInstanceRecord {
    void* pluginData = nullptr;
    void* browserData = nullptr;
};

struct PluginClipRect {
    uint16_t top = 0;
    uint16_t left = 0;
    uint16_t bottom = 0;
    uint16_t right = 0;
};

// The window the plug-in draws in: the native handle first, then origin and size.
struct PluginWindowRecord {
    HWND window = nullptr;
    int32_t x = 0;
    int32_t y = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    PluginClipRect clipRect;
};

// One stream of data: the plug-in's data word first, the URL after the browser's word.
struct PluginStreamRecord {
    void* pluginData = nullptr;
    void* browserData = nullptr;
    const char* url = nullptr;
    uint32_t end = 0;           // length of the data when known, else 0
    uint32_t lastModified = 0;
    void* notifyData = nullptr;
};

typedef int16_t (*BrowserGetUrlFn)(void* instance, const char* url, const char* target);

// The browser's function table: size and version, then get-URL, the one entry the
// plug-in calls.
struct BrowserFunctionTable {
    uint16_t size = sizeof(BrowserFunctionTable);
    uint16_t version = 0;
    BrowserGetUrlFn getUrl = nullptr;
};

static_assert(offsetof(PluginInstanceRecord, pluginData) == 0);
static_assert(offsetof(PluginWindowRecord, window) == 0);
static_assert(offsetof(PluginWindowRecord, width) == 2 * sizeof(void*));
static_assert(offsetof(PluginWindowRecord, height) == 2 * sizeof(void*) + 4);
static_assert(offsetof(PluginStreamRecord, pluginData) == 0);
static_assert(offsetof(PluginStreamRecord, url) == 2 * sizeof(void*));
static_assert(offsetof(BrowserFunctionTable, getUrl) == sizeof(void*));

// The ten entries of the library's QKMapTable, in the browser's order.
typedef int16_t (*PluginInitializeFn)(HINSTANCE module);
typedef int16_t (*PluginShutdownFn)();
typedef int16_t (*PluginNewFn)(char* mimeType, void* instance, uint16_t mode, int16_t argc, char** argn,
                               char** argv, void* saved);
typedef void (*PluginDestroyFn)(void* instance);
typedef int16_t (*PluginSetWindowFn)(void* instance, void* window);
typedef int16_t (*PluginNewStreamFn)(void* instance, char* mimeType, void* stream, int seekable,
                                     uint16_t* streamType);
typedef void (*PluginStreamAsFileFn)(void* instance, void* stream, const char* fileName);
typedef int32_t (*PluginWriteReadyFn)(void* instance, void* stream);
typedef int32_t (*PluginWriteFn)(void* instance, void* stream, int32_t offset, int32_t length, void* data);
typedef int16_t (*PluginDestroyStreamFn)(void* instance, void* stream, int16_t reason, void* browserFunctions);

// The table as the library exports it: ten untyped function pointers.
typedef void (*PluginMapEntry)();
constexpr int PLUGIN_MAP_TABLE_SIZE = 10;

}  // namespace host
