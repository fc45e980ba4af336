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

#include "SessionFixture.h"
#include "tests/TestPicture.h"
#include "kit/QuelmDragDropMgr.h"
#include "kit/QuelmRecords.h"
#include "kit/QuelmStreamMemory.h"
#include "kit/QuelmWindowProc.h"
#include "picture/QuelmPicture.h"

// Painted as a user sees it: over a session started as an application starts one, with the
// kit's window classes, resources and default font.
class ArrangedWindow : public KitSessionTest {
protected:
    bool StartsARealSession() const override { return true; }
    void SetUp() override
    {
        KitSessionTest::SetUp();
        ASSERT_NE(manager, nullptr);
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


    // The window's pixels against tests/data/expected/<name>.png; the actual picture is
    // written beside it on a mismatch, and over it with VOK_UPDATE_EXPECTED=1.
    void ExpectPicture(const std::string& name) { ExpectWindowPicture(window, name); }

    HWND top = nullptr;
    HWND window = nullptr;
    QuelmContainer* host = nullptr;
    QuelmContainer* container = nullptr;
};
