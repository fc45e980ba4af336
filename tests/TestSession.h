// A kit session for tests and benchmarks, with no test framework of its own. Either the
// managers are set into a session manager by hand (StartByHand), or the session starts
// as an application's start-up starts it (StartReal): the managers, window classes and
// default font. The Windows directory may be a fresh temporary folder (MakeWindowsFolder).
#pragma once

#include <windows.h>
#include <win32/testing.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "kit/DynArray.h"
#include "kit/QuelmContainer.h"
#include "kit/QuelmContainerMgr.h"
#include "kit/QuelmDragDropMgr.h"
#include "kit/QuelmFontMgr.h"
#include "kit/QuelmInstantiationMgr.h"
#include "kit/QuelmKit.h"
#include "kit/QuelmLibrary.h"
#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmSessionMgr.h"

class TestSession {
public:
    TestSession() = default;
    TestSession(const TestSession&) = delete;
    TestSession& operator=(const TestSession&) = delete;
    ~TestSession()
    {
        Stop();
        RemoveWindowsFolder();
    }

    // A fresh temporary folder <name>, made the platform layer's Windows directory.
    void MakeWindowsFolder(const std::string& name)
    {
        m_folder = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        Win32SetWindowsDirectory(m_folder.c_str());
    }

    void RemoveWindowsFolder()
    {
        if (!m_folder.empty())
            std::filesystem::remove_all(m_folder);
    }

    // The resource, container, font and factory managers (and the drag-drop manager when
    // asked), made and set into a new session manager.
    void StartByHand(HINSTANCE instance = nullptr, bool dragDrop = false)
    {
        InitializeHandleArray();
        m_byHand = true;
        manager = new QuelmSessionMgr;
        resources = new QuelmResourceMgr(instance, manager);
        manager->pSetQuelmResourceMgr(resources);
        containers = new QuelmContainerMgr(manager);
        manager->pSetQuelmContainerMgr(containers);
        fonts = new QuelmFontMgr(manager);
        manager->pSetQuelmFontMgr(fonts);
        factory = new QuelmInstantiationMgr(manager);
        manager->pSetQuelmInstantiationMgr(factory);
        if (dragDrop) {
            drags = new QuelmDragDropMgr(manager);
            manager->pSetQuelmDragDropMgr(drags);
        }
    }

    // The session an application starts with the settings file <ini>; false when it fails.
    bool StartReal(const char* ini)
    {
        manager = QkInitializeQuelmKit(QkGetKitModule(), nullptr, nullptr, nullptr, const_cast<char*>(ini), nullptr, 0);
        if (!manager)
            return false;
        resources = manager->pGetQuelmResourceMgr();
        containers = manager->pGetQuelmContainerMgr();
        fonts = manager->pGetQuelmFontMgr();
        factory = manager->pGetQuelmInstantiationMgr();
        drags = manager->pGetQuelmDragDropMgr();
        return true;
    }

    // Ends the session, hand-made or real; the folder stays.
    void Stop()
    {
        if (!manager)
            return;
        if (!m_byHand) {
            UninitQuelmKit(manager);
        } else {
            if (QuelmContainer* session = manager->pGetSessionContainer()) {
                session->SetStateFlagOn(QUELM_STATE_SHUTTINGDOWN);
                delete session;
            }
            delete factory;
            delete drags;
            delete fonts;
            delete containers;
            delete resources;
            delete manager;
            DeleteHandleArray();
        }
        m_byHand = false;
        manager = nullptr;
        resources = nullptr;
        containers = nullptr;
        fonts = nullptr;
        factory = nullptr;
        drags = nullptr;
    }

    // The Windows form of the folder, and of a path inside it (drive C: is the POSIX
    // root); an empty name gives the folder with a closing separator.
    std::string WindowsPath() const { return WindowsForm(m_folder); }
    std::string WindowsPath(const std::string& name) const { return WindowsForm(m_folder / name); }

    QuelmSessionMgr* manager = nullptr;
    QuelmResourceMgr* resources = nullptr;
    QuelmContainerMgr* containers = nullptr;
    QuelmFontMgr* fonts = nullptr;
    QuelmInstantiationMgr* factory = nullptr;
    QuelmDragDropMgr* drags = nullptr;
    std::filesystem::path m_folder;

private:
    static std::string WindowsForm(const std::filesystem::path& posix)
    {
        std::string path = "C:" + posix.string();
        for (char& c : path) {
            if (c == '/')
                c = '\\';
        }
        return path;
    }

    bool m_byHand = false;
};
