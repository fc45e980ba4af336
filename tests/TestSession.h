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
#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmSessionMgr.h"
#include "TestFolder.h"

class TestSession : public TestFolder {
public:
    TestSession() = default;
    ~TestSession() { Stop(); }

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

    QuelmSessionMgr* manager = nullptr;
    QuelmResourceMgr* resources = nullptr;
    QuelmContainerMgr* containers = nullptr;
    QuelmFontMgr* fonts = nullptr;
    QuelmInstantiationMgr* factory = nullptr;
    QuelmDragDropMgr* drags = nullptr;

private:
    void TakeManagers()
    {
        resources = manager->pGetQuelmResourceMgr();
        containers = manager->pGetQuelmContainerMgr();
        fonts = manager->pGetQuelmFontMgr();
        factory = manager->pGetQuelmInstantiationMgr();
        drags = manager->pGetQuelmDragDropMgr();
    }

    bool m_byHand = false;
};
