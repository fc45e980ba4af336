// What the tests through the plug-in library share: a folder of their own and the library.
#pragma once

#include "host/PluginModule.h"

#include <windows.h>
#include <win32/testing.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <unistd.h>

namespace hosttest {

// "vok-NAME-PID" under the temporary folder, made afresh with a windows/ folder that
// becomes the platform's Windows folder and the given subfolders ("site", "site/a").
inline std::filesystem::path MakeTestFolder(const std::string& name,
                                            std::initializer_list<const char*> subfolders = {})
{
    namespace fs = std::filesystem;
    fs::path folder = fs::temp_directory_path() / ("vok-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "windows");
    for (const char* sub : subfolders)
        fs::create_directories(folder / sub);
    folder = fs::canonical(folder);
    Win32SetWindowsDirectory((folder / "windows").string().c_str());
    return folder;
}

// The plug-in library under test; null (and the test failed) when it cannot be loaded.
inline std::unique_ptr<host::PluginModule> LoadPlugin()
{
    auto loaded = host::PluginModule::Load(VOK_LIBRARY_PATH);
    if (!loaded.ok()) {
        ADD_FAILURE() << loaded.error();
        return nullptr;
    }
    return std::move(loaded.value());
}

// Pixels of a window on the screen near the red, green and blue quarters of the test
// pictures (tests/world3d/texture_pictures.h): what shows that a picture reached a shape.
struct QuarterPixels {
    int red = 0, green = 0, blue = 0;
};

inline QuarterPixels CountQuarterPixels(HWND window)
{
    RECT area{};
    GetWindowRect(window, &area);
    QuarterPixels count;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            const COLORREF c = Win32TestGetScreenPixel(x, y);
            const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
            count.red += r > 150 && g < 80 && b < 80;
            count.green += g > 130 && r < 80 && b < 80;
            count.blue += b > 150 && r < 80 && g < 80;
        }
    }
    return count;
}

}  // namespace hosttest
