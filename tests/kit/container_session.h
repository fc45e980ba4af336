// A small kit session for the container, factory, resource, image-cache and font
// tests: the managers these areas use, set into a session manager by hand, over a
// clean platform layer whose Windows directory is a fresh temporary folder. A fixture
// that paints what a user sees starts a real session instead (StartsARealSession): the
// managers, window classes and default font an application's start-up makes.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>
#include <win32/testing.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "kit/DynArray.h"
#include "kit/QuelmContainer.h"
#include "kit/QuelmContainerMgr.h"
#include "kit/QuelmFontMgr.h"
#include "kit/QuelmInstantiationMgr.h"
#include "kit/QuelmKit.h"
#include "kit/QuelmLibrary.h"
#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmSessionMgr.h"

class KitSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Win32TestReset();
        m_folder = std::filesystem::temp_directory_path() /
                   ("kitcont-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        Win32SetWindowsDirectory(m_folder.c_str());
        WriteSettings();
        WNDCLASSA wc{};
        wc.lpfnWndProc = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT { return DefWindowProcA(w, m, wp, lp); };
        wc.lpszClassName = "KitContTestWindow";
        RegisterClassA(&wc);
        if (StartsARealSession()) {
            manager = QkInitializeQuelmKit(QkGetKitModule(), nullptr, nullptr, nullptr,
                                           const_cast<char*>("quelmkit.ini"), nullptr, 0);
            ASSERT_NE(manager, nullptr);
            resources = manager->pGetQuelmResourceMgr();
            containers = manager->pGetQuelmContainerMgr();
            fonts = manager->pGetQuelmFontMgr();
            factory = manager->pGetQuelmInstantiationMgr();
            return;
        }
        InitializeHandleArray();
        manager = new QuelmSessionMgr;
        resources = new QuelmResourceMgr(Instance(), manager);
        manager->pSetQuelmResourceMgr(resources);
        containers = new QuelmContainerMgr(manager);
        manager->pSetQuelmContainerMgr(containers);
        fonts = new QuelmFontMgr(manager);
        manager->pSetQuelmFontMgr(fonts);
        factory = new QuelmInstantiationMgr(manager);
        manager->pSetQuelmInstantiationMgr(factory);
    }

    void TearDown() override
    {
        if (StartsARealSession()) {
            if (manager)
                UninitQuelmKit(manager);
            std::filesystem::remove_all(m_folder);
            return;
        }
        if (QuelmContainer* session = manager->pGetSessionContainer()) {
            session->SetStateFlagOn(QUELM_STATE_SHUTTINGDOWN);
            delete session;
        }
        delete factory;
        delete fonts;
        delete containers;
        delete resources;
        delete manager;
        DeleteHandleArray();
        std::filesystem::remove_all(m_folder);
    }

    // Whether SetUp starts a session as an application does (QkInitializeQuelmKit) rather
    // than setting the managers in by hand.
    virtual bool StartsARealSession() const { return false; }

    // The host's module handed to the resource manager.
    virtual HINSTANCE Instance() { return nullptr; }

    // Ini files the resource manager reads at construction; tests may add to them.
    virtual void WriteSettings() {}

    void WriteFile(const std::string& name, const std::string& text)
    {
        std::ofstream(m_folder / name, std::ios::binary) << text;
    }

    // The Windows form of a path inside the test folder (drive C: is the POSIX root).
    std::string WindowsPath(const std::string& name = "") const
    {
        std::string path = "C:" + (name.empty() ? m_folder.string() : (m_folder / name).string());
        for (char& c : path) {
            if (c == '/')
                c = '\\';
        }
        return path;
    }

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

    std::filesystem::path m_folder;
    QuelmSessionMgr* manager = nullptr;
    QuelmResourceMgr* resources = nullptr;
    QuelmContainerMgr* containers = nullptr;
    QuelmFontMgr* fonts = nullptr;
    QuelmInstantiationMgr* factory = nullptr;
};
