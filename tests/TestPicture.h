// Pictures of painting: a window as it shows on the layer's screen against the expected
// picture tests/data/expected/<name>.png, pixel for pixel. On a mismatch the actual
// picture is written beside it as <name>.actual.png; VOK_UPDATE_EXPECTED=1 writes the
// expected picture instead.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>
#include <win32/testing.h>

#include <cstdlib>
#include <filesystem>
#include <string>

inline void ExpectWindowPicture(HWND window, const std::string& name)
{
    const std::string expected = std::string(VOK_TEST_DATA) + "/expected/" + name + ".png";
    const std::string actual = std::string(VOK_TEST_DATA) + "/expected/" + name + ".actual.png";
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
