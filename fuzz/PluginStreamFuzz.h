// Drives the plug-in entry table as a browser does: one instance opened in a page window,
// its input streamed in blocks (NewStream, WriteReady, Write, DestroyStream) under a URL,
// the messages it posted served, and the instance destroyed.
#pragma once

#include <windows.h>
#include <win32/testing.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "plugin/QkPluginEntries.h"
#include "plugin/QkPluginRecords.h"

namespace pluginfuzz {

// Inline data is asked for and never comes, as from a browser that drops it.
inline int16_t IgnoreGetURL(void*, const char*, const char*) { return QK_PLUGIN_NO_ERROR; }

// The folder of this process: its Windows folder, and the file a layout is read from.
inline const std::filesystem::path& Folder()
{
    static const std::filesystem::path folder = [] {
        std::filesystem::path made =
            std::filesystem::temp_directory_path() / ("vok-fuzz-plugin-" + std::to_string(getpid()));
        std::filesystem::create_directories(made / "windows");
        Win32SetWindowsDirectory((made / "windows").string().c_str());
        return made;
    }();
    return folder;
}

// The file URL a browser gives a local file: drive C is the POSIX root.
inline std::string FileURLOf(const std::filesystem::path& path) { return "file:///C|" + path.string(); }

inline HWND PageWindow()
{
    static HWND page = CreateWindowExA(0, "STATIC", "page", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 64, 48, nullptr,
                                       nullptr, nullptr, nullptr);
    return page;
}

inline void ServeMessages()
{
    MSG msg;
    for (int i = 0; i < 2000 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

inline void StreamInto(QkPluginInstance& instance, const std::string& url, const uint8_t* data, size_t size,
                       size_t block, BrowserFunctionTable& functions)
{
    QkPluginStream stream{};
    stream.url = url.c_str();
    stream.end = static_cast<uint32_t>(size);
    uint16_t type = 0;
    char mime[] = "x-world/x-vrml";
    if (QkPluginNewStream(&instance, mime, &stream, 0, &type) != QK_PLUGIN_NO_ERROR)
        return;
    for (size_t at = 0; at < size; at += block) {
        const int32_t n = static_cast<int32_t>(size - at < block ? size - at : block);
        if (QkPluginWriteReady(&instance, &stream) <= 0)
            break;
        if (QkPluginWrite(&instance, &stream, static_cast<int32_t>(at), n,
                          const_cast<uint8_t*>(data + at)) != n)
            break;
    }
    QkPluginDestroyStream(&instance, &stream, 0, &functions);
    if (stream.pdata)
        std::abort();  // the memory stream outlived its stream
}

// One instance's life with `data` streamed in under `url`; `then`, when given, is streamed
// after it (a world after a layout, as a page goes on).
inline void Run(const uint8_t* data, size_t size, const std::string& url, const std::string& then = std::string())
{
    static const bool ready = [] {
        Folder();
        return QkPluginInitialize(GetModuleHandleA("VOK.dll")) == QK_PLUGIN_NO_ERROR;
    }();
    if (!ready)
        std::abort();
    const uint16_t mode = size % 2 ? QK_PLUGIN_EMBED : 2;
    const size_t block = size % 3 == 0 ? 4096 : 1 + size % 97;
    QkPluginInstance instance{};
    char mime[] = "x-world/x-vrml";
    if (QkPluginNew(mime, &instance, mode, 0, nullptr, nullptr, nullptr) != QK_PLUGIN_NO_ERROR)
        std::abort();
    QkPluginWindow window{};
    window.window = PageWindow();
    window.width = 64;
    window.height = 48;
    if (QkPluginSetWindow(&instance, &window) != QK_PLUGIN_NO_ERROR)
        std::abort();
    BrowserFunctionTable functions{sizeof(BrowserFunctionTable), 0, &IgnoreGetURL};
    StreamInto(instance, url, data, size, block, functions);
    ServeMessages();
    if (!then.empty()) {
        StreamInto(instance, "http://host/after.wrl", reinterpret_cast<const uint8_t*>(then.data()), then.size(),
                   then.size(), functions);
        ServeMessages();
    }
    QkPluginDestroy(&instance);
    if (instance.pdata)
        std::abort();
    ServeMessages();
}

}  // namespace pluginfuzz
