// A container window over a kit session, filled from a compiled test layout, with the
// pixel comparison of its window against an expected picture.
#pragma once

#include <unistd.h>

#include <win32/testing_gdi.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "container_session.h"
#include "kit/QuelmDragDropMgr.h"
#include "kit/QuelmRecords.h"
#include "kit/QuelmStreamMemory.h"
#include "kit/QuelmWindowProc.h"
#include "picture/QuelmPicture.h"

class ArrangedWindow : public KitSessionTest {
protected:
    void SetUp() override
    {
        KitSessionTest::SetUp();
        resources->LoadResources();
        drags = new QuelmDragDropMgr(manager);
        manager->pSetQuelmDragDropMgr(drags);
        WNDCLASSA wc{};
        wc.lpfnWndProc = ObjectWindowProc;
        wc.cbWndExtra = QUELM_WINDOW_EXTRA;
        wc.lpszClassName = "QuelmContainer";
        RegisterClassA(&wc);
        top = CreateWindowExA(0, "KitContTestWindow", "Arrange", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 440, 300,
                              nullptr, nullptr, nullptr, nullptr);
        host = NewContainer();
        host->hwndSetObject(top);
        container = NewContainer(host);
    }
    void TearDown() override
    {
        host->hwndSetObject(nullptr);
        delete host;
        DestroyWindow(top);
        manager->pSetQuelmDragDropMgr(nullptr);
        delete drags;
        KitSessionTest::TearDown();
    }

    // Reads the header and the children of data/layouts/<name>.flr into the container
    // and opens its window; false when the layout is missing or malformed.
    bool Load(const std::string& name)
    {
        std::ifstream in("data/layouts/" + name + ".flr", std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (bytes.empty())
            return false;
        QuelmStreamMemory stream(bytes.data(), static_cast<UINT>(bytes.size()));
        if (container->StreamInFile(0, &stream) != 0)
            return false;
        for (int i = 0; i < container->nGetTotalPersistantObjects(); ++i) {
            QkChildRecord child;
            if (QkReadChildRecord(&stream, container->nGetVersion(), &child) != 0)
                return false;
            const OBJECTCTR_fstrUCT& r = child.record;
            QuelmObject* object = factory->NewObject(r.classID, "", container, nullptr);
            if (!object)
                return false;
            object->SetTitle(const_cast<char*>(r.title));
            object->SetImageFile(const_cast<char*>(r.imageFile));
            object->nSetControlID(r.controlID);
            object->nSetState(static_cast<uint16_t>(r.state));
            object->nSetStyle(static_cast<uint16_t>(r.style));
            RECT image = r.imageArea;
            object->rcSetImageArea(&image);
            RECT title = r.titleArea;
            object->rcSetTitleArea(&title);
        }
        container->CreateObjectWindow(nullptr, WS_VISIBLE, nullptr);
        window = container->hwndGetObject();
        return window != nullptr;
    }

    QuelmObject* Child(UINT controlID)
    {
        for (QuelmObject* c = container->pGetFirstChild(); c; c = c->pGetNextSibling()) {
            if (c->nGetControlID() == controlID)
                return c;
        }
        return nullptr;
    }

    void Repaint()
    {
        container->Paint(9, nullptr, nullptr);
        UpdateWindow(window);
    }

    // Pixels of a PNG file, top row first, as 0x00BBGGRR; empty when it cannot be read.
    static std::vector<COLORREF> ReadPng(const std::string& png, int& width, int& height)
    {
        // A work file of this process's own: two suites may read one picture at once.
        const std::string bmp = (std::filesystem::temp_directory_path() /
                                 (std::filesystem::path(png).stem().string() + "." + std::to_string(getpid()) + ".read.bmp"))
                                    .string();
        std::vector<COLORREF> pixels;
        width = height = 0;
        if (ConvertPngToBmp(png.c_str(), bmp.c_str()) != 0)
            return pixels;
        std::ifstream in(bmp, std::ios::binary);
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::filesystem::remove(bmp);
        auto u32 = [&](size_t at) {
            return at + 4 <= bytes.size() ? static_cast<uint32_t>(bytes[at] | bytes[at + 1] << 8 |
                                                                   bytes[at + 2] << 16 | bytes[at + 3] << 24)
                                          : 0u;
        };
        if (bytes.size() < 54)
            return pixels;
        const uint32_t offset = u32(10);
        width = static_cast<int32_t>(u32(18));
        height = static_cast<int32_t>(u32(22));
        const size_t stride = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
        if (width <= 0 || height <= 0 || offset + stride * height > bytes.size()) {
            width = height = 0;
            return pixels;
        }
        for (int y = 0; y < height; ++y) {
            const unsigned char* row = &bytes[offset + stride * (height - 1 - y)];
            for (int x = 0; x < width; ++x)
                pixels.push_back(RGB(row[3 * x + 2], row[3 * x + 1], row[3 * x]));
        }
        return pixels;
    }

    // The window's pixels against tests/data/expected/<name>.png; the actual picture is
    // written beside it on a mismatch, and over it with VOK_UPDATE_EXPECTED=1.
    void ExpectPicture(const std::string& name)
    {
        const std::string expected = std::string(VOK_TEST_DATA) + "/expected/" + name + ".png";
        const std::string actual = std::string(VOK_TEST_DATA) + "/expected/" + name + ".actual.png";
        if (const char* update = std::getenv("VOK_UPDATE_EXPECTED"); update && std::string(update) == "1") {
            ASSERT_TRUE(Win32TestSaveWindowPng(window, expected.c_str()));
            return;
        }
        RECT r{};
        GetWindowRect(window, &r);
        int width = 0;
        int height = 0;
        std::vector<COLORREF> pixels = ReadPng(expected, width, height);
        bool same = width == r.right - r.left && height == r.bottom - r.top;
        int differing = 0;
        for (int y = 0; same && y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (Win32TestGetScreenPixel(r.left + x, r.top + y) != pixels[static_cast<size_t>(y) * width + x])
                    ++differing;
            }
        }
        same = same && differing == 0;
        if (!same)
            Win32TestSaveWindowPng(window, actual.c_str());
        else
            std::filesystem::remove(actual);
        EXPECT_TRUE(same) << name << ": " << differing << " pixels differ (size " << width << "x" << height
                          << "); the actual picture is " << actual;
    }

    QuelmDragDropMgr* drags = nullptr;
    HWND top = nullptr;
    HWND window = nullptr;
    QuelmContainer* host = nullptr;
    QuelmContainer* container = nullptr;
};
