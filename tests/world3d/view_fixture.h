// A 3D view with a window of its own, set up with its lists, scene and camera.
#pragma once

#include "kit/QuelmContainerMgr.h"
#include "kit/QuelmWindowProc.h"
#include "world3d/Quelm3DCamera.h"
#include "world3d/Quelm3DContainer.h"
#include "world3d/Quelm3DLight.h"
#include "world3d/Quelm3DObject.h"
#include "world3d/Quelm3DScene.h"
#include "world3d/Quelm3DViewPoint.h"
#include "world3d_fixture.h"

class ViewTest : public World3DTest {
protected:
    void TearDown() override
    {
        for (auto it = m_views.rbegin(); it != m_views.rend(); ++it)
            delete *it;
        m_views.clear();
        for (HWND window : m_windows)
            DestroyWindow(window);
        World3DTest::TearDown();
    }

    // A popup window whose client area is width x height, as the view's own window.
    HWND ViewWindow(int width, int height)
    {
        WNDCLASSA wc{};
        wc.lpfnWndProc = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT { return DefWindowProcA(w, m, wp, lp); };
        wc.lpszClassName = "World3DTestView";
        wc.cbWndExtra = 2 * sizeof(void*);
        RegisterClassA(&wc);
        HWND window = CreateWindowExA(0, "World3DTestView", "", WS_POPUP, 0, 0, width, height, nullptr, nullptr,
                                      nullptr, nullptr);
        m_windows.push_back(window);
        return window;
    }

    // A view in `parent` (none: a top view deleted by the test), with a window when the
    // size is given.
    Quelm3DContainer* NewView(QuelmContainer* parent = nullptr, int width = 0, int height = 0)
    {
        auto* view = dynamic_cast<Quelm3DContainer*>(factory->NewObject(37, "", parent, nullptr));
        EXPECT_NE(view, nullptr);
        if (!view)
            return nullptr;
        if (!parent)
            m_views.push_back(view);
        if (width > 0) {
            HWND window = ViewWindow(width, height);
            view->hwndSetObject(window);
            view->AttachObjectToWindow(0);
            // Not a window of the kit's classes: the kit finds its view through the registry.
            QkRegisterObjectWindow(window, view);
        }
        return view;
    }

    Quelm3DContainer* SetUpView(int width = 640, int height = 480)
    {
        Quelm3DContainer* view = NewView(nullptr, width, height);
        view->LightsCamerasAction();
        return view;
    }

    Quelm3DObject* NewObject(QuelmContainer* parent, const char* title = nullptr)
    {
        auto* object = dynamic_cast<Quelm3DObject*>(factory->NewObject(1, "", parent, nullptr));
        EXPECT_NE(object, nullptr);
        if (object && title)
            object->SetTitle(const_cast<char*>(title));
        return object;
    }

    std::vector<Quelm3dHandle> TopNodes(Quelm3dHandle scene)
    {
        Quelm3dHandle out[256];
        int count = Quelm3DTestGetSceneTopNodes(scene, out, 256);
        return std::vector<Quelm3dHandle>(out, out + std::min(count, 256));
    }

    std::vector<Quelm3dHandle> SceneLights(Quelm3dHandle scene)
    {
        Quelm3dHandle out[64];
        int count = Quelm3DTestGetSceneLights(scene, out, 64);
        return std::vector<Quelm3dHandle>(out, out + std::min(count, 64));
    }

    Quelm3dTestCamera CameraState(Quelm3DCamera* camera)
    {
        Quelm3dTestCamera state{};
        Quelm3DTestGetCamera(camera ? camera->GetCameraHandle() : 0, &state);
        return state;
    }

    static int Count(const std::vector<Quelm3dHandle>& list, Quelm3dHandle handle)
    {
        return static_cast<int>(std::count(list.begin(), list.end(), handle));
    }

    std::vector<Quelm3DContainer*> m_views;
    std::vector<HWND> m_windows;
};
