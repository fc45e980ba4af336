// A kit session for tests and benchmarks, with no test framework of its own. Either the
// managers are set into a session manager by hand (StartByHand), or the session starts
// as an application's start-up starts it (StartReal): the managers, window classes and
// default font; the session manager may be the test's own. The Windows directory may be a
// fresh temporary folder (MakeWindowsFolder, tests/TestFolder.h).
#pragma once

#include <windows.h>
#include <win32/testing.h>

#include "kit/DynArray.h"
#include "kit/QuelmContainer.h"
#include "kit/QuelmContainerMgr.h"
#include "kit/QuelmDragDropMgr.h"
#include "kit/QuelmFontMgr.h"
#include "kit/QuelmInstantiationMgr.h"
#include "kit/QuelmKit.h"
#include "kit/QuelmLibrary.h"
#include "kit/QuelmPreferenceMgr.h"
#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmSessionMgr.h"
#include "kit/QuelmWindowProc.h"
#include "TestFolder.h"

class TestSession : public TestFolder {
public:
    TestSession() = default;
    ~TestSession() { Stop(); }

    // Managers a hand-made session may also have.
    enum Extra : unsigned { kDragDrop = 1, kPreferences = 2 };

    // The resource, container, font and factory managers (and the extras asked for), made
    // and set into a new session manager.
    void StartByHand(HINSTANCE instance = nullptr, unsigned extras = 0)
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
        if (extras & kDragDrop) {
            drags = new QuelmDragDropMgr(manager);
            manager->pSetQuelmDragDropMgr(drags);
        }
        if (extras & kPreferences) {
            preferences = new QuelmPreferenceMgr(manager);
            manager->pSetQuelmPreferenceMgr(preferences);
        }
    }

    // A window class of the kit's objects, which a hand-made session does not register.
    static void RegisterObjectClass(const char* name = "QuelmContainer", UINT style = 0)
    {
        WNDCLASSA wc{};
        wc.style = style;
        wc.lpfnWndProc = ObjectWindowProc;
        wc.cbWndExtra = QUELM_WINDOW_EXTRA;
        wc.lpszClassName = name;
        RegisterClassA(&wc);
    }

    // The session an application starts with the settings file <ini>; false when it fails.
    bool StartReal(const char* ini)
    {
        manager = QkInitializeQuelmKit(QkGetKitModule(), nullptr, nullptr, nullptr, const_cast<char*>(ini), nullptr, 0);
        if (!manager)
            return false;
        TakeManagers();
        return true;
    }

    // The same start-up over a session manager of the test's own (one that answers or
    // records as the test asks), which the session deletes when it stops; the paths stay
    // those of the settings file, not of the module's folder.
    void StartReal(const char* ini, QuelmSessionMgr* own, HINSTANCE instance = QkGetKitModule(),
                   HWND appWindow = nullptr, HWND appClientWindow = nullptr)
    {
        InitializeHandleArray();
        manager = own;
        manager->SetupSession(instance, appWindow, appClientWindow, nullptr, const_cast<char*>(ini), nullptr, 0);
        manager->LoadQuelmkitResources();
        TakeManagers();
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
            delete preferences;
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
        preferences = nullptr;
    }

    QuelmSessionMgr* manager = nullptr;
    QuelmResourceMgr* resources = nullptr;
    QuelmContainerMgr* containers = nullptr;
    QuelmFontMgr* fonts = nullptr;
    QuelmInstantiationMgr* factory = nullptr;
    QuelmDragDropMgr* drags = nullptr;
    QuelmPreferenceMgr* preferences = nullptr;

private:
    void TakeManagers()
    {
        resources = manager->pGetQuelmResourceMgr();
        containers = manager->pGetQuelmContainerMgr();
        fonts = manager->pGetQuelmFontMgr();
        factory = manager->pGetQuelmInstantiationMgr();
        drags = manager->pGetQuelmDragDropMgr();
        preferences = manager->pGetQuelmPreferenceMgr();
    }

    bool m_byHand = false;
};
