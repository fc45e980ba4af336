// A small kit session for the control tests: the managers the buttons use, set into a
// session manager by hand over a clean platform layer, and a container with a window of
// its own that the buttons are laid out and drawn in.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>
#include <win32/testing.h>
#include <win32/testing_gdi.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "kit/DynArray.h"
#include "kit/QuelmContainer.h"
#include "kit/QuelmContainerMgr.h"
#include "kit/QuelmDragDropMgr.h"
#include "kit/QuelmFontMgr.h"
#include "kit/QuelmInstantiationMgr.h"
#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmSessionMgr.h"
#include "kit/QuelmWindowProc.h"
#include "shell/QuelmButton.h"

constexpr UINT kCommandMessage = WM_USER + 202;

class ShellSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Win32TestReset();
        m_folder = std::filesystem::temp_directory_path() /
                   ("shell-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        Win32SetWindowsDirectory(m_folder.c_str());
        InitializeHandleArray();
        manager = new QuelmSessionMgr;
        resources = new QuelmResourceMgr(nullptr, manager);
        manager->pSetQuelmResourceMgr(resources);
        containers = new QuelmContainerMgr(manager);
        manager->pSetQuelmContainerMgr(containers);
        fonts = new QuelmFontMgr(manager);
        manager->pSetQuelmFontMgr(fonts);
        factory = new QuelmInstantiationMgr(manager);
        manager->pSetQuelmInstantiationMgr(factory);
        drags = new QuelmDragDropMgr(manager);
        manager->pSetQuelmDragDropMgr(drags);
        resources->LoadResources();
        fonts->MakeQuelmFont(nullptr, 0, 0, 0, 0, 0, 0);

        WNDCLASSA top{};
        top.lpfnWndProc = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT { return DefWindowProcA(w, m, wp, lp); };
        top.lpszClassName = "ShellTestWindow";
        RegisterClassA(&top);
        WNDCLASSA objects{};
        objects.lpfnWndProc = ObjectWindowProc;
        objects.cbWndExtra = QUELM_WINDOW_EXTRA;
        objects.lpszClassName = "QuelmContainer";
        RegisterClassA(&objects);
        frame = CreateWindowExA(0, "ShellTestWindow", "Controls", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 340, 220,
                                nullptr, nullptr, nullptr, nullptr);
        host = static_cast<QuelmContainer*>(factory->NewObject(32, "", nullptr, nullptr));
        host->hwndSetObject(frame);
    }

    void TearDown() override
    {
        host->hwndSetObject(nullptr);
        delete host;
        DestroyWindow(frame);
        delete factory;
        delete drags;
        delete fonts;
        delete containers;
        delete resources;
        delete manager;
        DeleteHandleArray();
        std::filesystem::remove_all(m_folder);
    }

    // The Windows form of a path inside the test folder (drive C: is the POSIX root).
    std::string WindowsPath(const std::string& name) const
    {
        std::string path = "C:" + (m_folder / name).string();
        for (char& c : path) {
            if (c == '/')
                c = '\\';
        }
        return path;
    }

    // A container with a window of its own inside the frame, showing icons and text.
    QuelmContainer* NewPanel(int icons = 2, int text = 1, int width = 300, int height = 160)
    {
        auto* panel = static_cast<QuelmContainer*>(factory->NewObject(32, "", host, nullptr));
        panel->nSetWindowType(2);
        panel->nSetShowIcons(icons);
        panel->nSetShowText(text);
        RECT area{4, 4, 4 + width, 4 + height};
        panel->rcSetImageArea(&area);
        panel->CreateObjectWindow(nullptr, WS_VISIBLE, nullptr);
        return panel;
    }

    // A control of the class ID made by the factory, placed with its image and title areas.
    template <class T = QuelmButton>
    T* NewControl(QuelmContainer* parent, UINT classID, const char* title, RECT image, RECT titleArea, UINT id = 0)
    {
        auto* control = static_cast<T*>(factory->NewObject(classID, "", parent, nullptr));
        if (title)
            control->SetTitle(const_cast<char*>(title));
        control->rcSetImageArea(&image);
        control->rcSetTitleArea(&titleArea);
        control->nSetControlID(id);
        return control;
    }

    // The command messages waiting for the window, taken off the queue: (wParam, lParam).
    static std::vector<std::pair<WPARAM, LPARAM>> TakeCommands(HWND window)
    {
        std::vector<std::pair<WPARAM, LPARAM>> commands;
        MSG msg{};
        while (PeekMessageA(&msg, window, kCommandMessage, kCommandMessage, PM_REMOVE))
            commands.emplace_back(msg.wParam, msg.lParam);
        return commands;
    }

    // Command messages left from setting up, for any window.
    static void DropCommands() { TakeCommands(nullptr); }

    static LPARAM At(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

    // A press and a release at window points, as the window procedure hands them on.
    static LRESULT Click(QuelmObject* control, int x, int y)
    {
        HWND window = control->hwndGetPaintWindow();
        control->MessageProc(window, WM_LBUTTONDOWN, MK_LBUTTON, At(x, y));
        return control->MessageProc(window, WM_LBUTTONUP, 0, At(x, y));
    }

    // The window's pixels against tests/data/expected/<name>.png; the actual picture is
    // written beside it on a mismatch, and over the expected one with VOK_UPDATE_EXPECTED=1.
    static void ExpectPicture(HWND window, const std::string& name)
    {
        const std::string expected = std::string(VOK_TEST_DATA) + "/expected/" + name + ".png";
        const std::string actual = std::string(VOK_TEST_DATA) + "/expected/" + name + ".actual.png";
        if (const char* update = std::getenv("VOK_UPDATE_EXPECTED"); update && std::string(update) == "1") {
            ASSERT_TRUE(Win32TestSaveWindowPng(window, expected.c_str()));
            return;
        }
        const int differing = Win32TestCompareWindowPng(window, expected.c_str(), actual.c_str());
        if (differing == 0)
            std::filesystem::remove(actual);
        EXPECT_EQ(differing, 0) << name << ": pixels differ (-1: missing or of another size); the actual picture is "
                                << actual;
    }

    std::filesystem::path m_folder;
    QuelmSessionMgr* manager = nullptr;
    QuelmResourceMgr* resources = nullptr;
    QuelmContainerMgr* containers = nullptr;
    QuelmFontMgr* fonts = nullptr;
    QuelmInstantiationMgr* factory = nullptr;
    QuelmDragDropMgr* drags = nullptr;
    HWND frame = nullptr;
    QuelmContainer* host = nullptr;
};
