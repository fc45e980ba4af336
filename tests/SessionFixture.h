// The test fixtures of a kit session, over a clean platform layer whose Windows directory
// is a fresh temporary folder for each test (the session itself is tests/TestSession.h).
//  - KitSessionTest: the managers set into a session manager by hand; a fixture that
//    paints what a user sees starts a real session instead (StartsARealSession).
//  - ShellSessionTest: the hand-made session with drag and drop, the resources loaded and
//    the default font made, and a container with a window of its own (the frame) that
//    controls are laid out and drawn in.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>
#include <win32/testing.h>
#include <win32/testing_gdi.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "TestPicture.h"
#include "TestSession.h"
#include "kit/QuelmWindowProc.h"
#include "shell/QuelmButton.h"

// A test with a kit session; the folder is <prefix>-<pid>-<test name>.
class SessionFixture : public ::testing::Test, protected TestSession {
protected:
    void MakeTestFolder(const char* prefix)
    {
        Win32TestReset();
        MakeWindowsFolder(std::string(prefix) + "-" + std::to_string(::getpid()) + "-" +
                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
};

class KitSessionTest : public SessionFixture {
protected:
    void SetUp() override
    {
        MakeTestFolder("kitcont");
        WriteSettings();
        WNDCLASSA wc{};
        wc.lpfnWndProc = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT { return DefWindowProcA(w, m, wp, lp); };
        wc.lpszClassName = "KitContTestWindow";
        RegisterClassA(&wc);
        if (StartsARealSession()) {
            ASSERT_TRUE(StartReal("quelmkit.ini"));
            return;
        }
        StartByHand(Instance(), ExtraManagers());
    }

    void TearDown() override
    {
        Stop();
        RemoveWindowsFolder();
    }

    // Whether SetUp starts a session as an application does (QkInitializeQuelmKit) rather
    // than setting the managers in by hand.
    virtual bool StartsARealSession() const { return false; }

    // The managers of TestSession::Extra the hand-made session also has.
    virtual unsigned ExtraManagers() const { return 0; }

    // The host's module handed to the resource manager.
    virtual HINSTANCE Instance() { return nullptr; }

    // Ini files the resource manager reads at construction; tests may add to them.
    virtual void WriteSettings() {}

    static HWND NewWindow()
    {
        return CreateWindowExA(0, "KitContTestWindow", "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                               nullptr, nullptr);
    }

    QuelmContainer* NewContainer(QuelmContainer* parent = nullptr)
    {
        return static_cast<QuelmContainer*>(factory->NewObject(32, "", parent, nullptr));
    }

    QuelmObject* NewChild(QuelmContainer* parent, const char* title = nullptr)
    {
        QuelmObject* child = factory->NewObject(267, "", parent, nullptr);
        if (title)
            child->SetTitle(const_cast<char*>(title));
        return child;
    }
};

constexpr UINT kCommandMessage = WM_USER + 202;

class ShellSessionTest : public SessionFixture {
protected:
    void SetUp() override
    {
        MakeTestFolder("shell");
        StartByHand(nullptr, kDragDrop);
        resources->LoadResources();
        fonts->MakeQuelmFont(nullptr, 0, 0, 0, 0, 0, 0);

        WNDCLASSA top{};
        top.lpfnWndProc = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT { return DefWindowProcA(w, m, wp, lp); };
        top.lpszClassName = "ShellTestWindow";
        RegisterClassA(&top);
        RegisterObjectClass();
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
        Stop();
        RemoveWindowsFolder();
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

    // The window's pixels against tests/data/expected/<name>.png (tests/TestPicture.h).
    static void ExpectPicture(HWND window, const std::string& name) { ExpectWindowPicture(window, name); }

    HWND frame = nullptr;
    QuelmContainer* host = nullptr;
};
