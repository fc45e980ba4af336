// Walking through a world at 640 x 480: every frame is one tick of the camera's motion
// (the forward key held, collision detection on, so each tick probes ahead and below)
// followed by a render of the scene. The world: a ground and a grid of 90 x 90 lit boxes,
// about 97,000 triangles, with aisles along which the camera walks until it meets a wall.
#include "kit/QuelmInstantiationMgr.h"
#include "kit/QuelmKit.h"
#include "kit/QuelmLibrary.h"
#include "kit/QuelmSessionMgr.h"
#include "kit/QuelmWindowProc.h"
#include "render3d/Quelm3DAPI.h"
#include "render3d/Quelm3DTesting.h"
#include "tests/TestSession.h"
#include "win32/testing.h"
#include "world3d/Quelm3DCamera.h"
#include "world3d/Quelm3DContainer.h"
#include "world3d/Quelm3DExtensionMgr.h"
#include "world3d/Quelm3DObject.h"
#include "world3d/Quelm3DScene.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

constexpr int kGrid = 90;
constexpr int kWidth = 640;
constexpr int kHeight = 480;

// A real session over a fresh Windows directory, with the 3D layer reset around it.
class Session {
public:
    Session()
    {
        Quelm3DTestReset();
        Win32TestReset();
        m_session.MakeWindowsFolder("bench-walk-" + std::to_string(::getpid()));
        m_session.StartReal("bench.ini");
    }
    ~Session()
    {
        m_session.Stop();
        Quelm3DTestReset();
    }
    QuelmSessionMgr* get() const { return m_session.manager; }

private:
    TestSession m_session;
};

Quelm3DObject* Box(QuelmInstantiationMgr* factory, Quelm3DContainer* view, float x, float y, float z, float w,
                   float h, float d)
{
    auto* box = dynamic_cast<Quelm3DObject*>(factory->NewObject(1, "", view, nullptr));
    if (!box)
        return nullptr;
    box->InitShape(0);
    _Quelm3dState state{};
    box->SetShapeCube(w, h, d, &state);
    box->Position3D(x, y, z);
    return box;
}

void Walk(benchmark::State& state)
{
    Session session;
    if (!session.get()) {
        state.SkipWithError("no kit session");
        return;
    }
    QuelmInstantiationMgr* factory = session.get()->pGetQuelmInstantiationMgr();
    auto* view = dynamic_cast<Quelm3DContainer*>(factory->NewObject(37, "", nullptr, nullptr));
    if (!view) {
        state.SkipWithError("no 3D view");
        return;
    }
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "BenchWalkView";
    RegisterClassA(&wc);
    HWND window = CreateWindowExA(0, "BenchWalkView", "", WS_POPUP, 0, 0, kWidth, kHeight, nullptr, nullptr, nullptr,
                                  nullptr);
    view->hwndSetObject(window);
    view->AttachObjectToWindow(0);
    QkRegisterObjectWindow(window, view);
    view->LightsCamerasAction();
    ShowWindow(window, SW_SHOW);

    Box(factory, view, 0, -0.5f, 0, 400, 1, 400);  // the ground's top at 0
    for (int i = 0; i < kGrid; ++i) {
        for (int j = 0; j < kGrid; ++j)
            Box(factory, view, (i - kGrid / 2) * 2.0f + 1.0f, 0.5f, -(j * 2.0f) - 4.0f, 1, 1, 1);
    }
    Box(factory, view, 0, 2, -(kGrid * 2.0f) - 6.0f, 400, 4, 1);  // the wall at the end

    Quelm3DCamera* camera = view->pGetCurrentCamera();
    Quelm3DScene* scene = view->pGetCurrentSceneObject();
    view->lSetOptionsOn(QUELM3D_OPTION_COLLISION);
    view->fSetEyeHeight(1.7f);
    view->fSetNavigationSpeed(0.5f);

    int64_t frames = 0;
    float walked = 0;
    for (auto _ : state) {
        state.PauseTiming();
        camera->ResetMotion();
        camera->nSetAnimationMode(0);
        camera->SetPosition(0, 1.7f, 0);
        camera->SetLookAt(0, 0, -1);
        camera->SetLookUp(0, 1, 0);
        view->HandleKeyDown(window, VK_UP, 0);
        state.ResumeTiming();
        for (int tick = 0; tick < 100; ++tick) {
            benchmark::DoNotOptimize(camera->UpdateMotion());
            view->RenderScene(scene);
        }
        frames += 100;
        state.PauseTiming();
        float x = 0, y = 0, z = 0;
        camera->GetPosition(&x, &y, &z);
        walked = -z;
        view->HandleKeyUp(window, VK_UP, 0);
        state.ResumeTiming();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["walked"] = walked;
    state.counters["triangles"] = (kGrid * kGrid + 2) * 12.0;
    delete view;
    DestroyWindow(window);
}

}  // namespace

// Each iteration: 100 frames of walking from the start of an aisle.
BENCHMARK(Walk)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
