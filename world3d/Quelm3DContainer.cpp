/*
 * Sets up and owns what a 3D view needs: scene, camera, lights, timer and an optional 3D object of
 * its own. LightsCamerasAction builds these in a fixed order, since lights are added to the
 * current scene and the headlight takes its direction from the camera. The parts live in lists
 * kept under the session container, not under the view, so the destructor first checks which lists
 * still exist. A view nested in another falls back on the outer view's scene and camera when it
 * has none of its own. SizeViewport fits the camera to the window and derives its view window from
 * the view angle.
 */
#include "world3d/Quelm3DContainer.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "kit/QuelmContainerMgr.h"
#include "kit/QuelmFontMgr.h"
#include "kit/QuelmInstantiationMgr.h"
#include "kit/QuelmRadioGroup.h"
#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmStringCache.h"
#include "kit/QuelmVocabulary.h"
#include "world3d/Quelm3DCamera.h"
#include "world3d/Quelm3DExtensionMgr.h"
#include "world3d/Quelm3DLight.h"
#include "world3d/Quelm3DObject.h"
#include "world3d/Quelm3DScene.h"
#include "world3d/Quelm3DShape.h"
#include "world3d/Quelm3DSound.h"
#include "world3d/Quelm3DViewPoint.h"
#include "world3d/QuelmBalloon.h"
#include "world3d/QuelmInline.h"
#include "world3d/QuelmLoadContext.h"

namespace {

// Cameras, lights and scenes share one class ID in the factory, and the subtype selects between
// them. The creators check the result with a dynamic_cast, so a wrong subtype shows up as a null
// pointer.
constexpr uint32_t kCameraSubtype = 1;
constexpr uint32_t kLightSubtype = 2;
constexpr uint32_t kSceneSubtype = 4;
constexpr int kHudFont = 4;
constexpr int kPathTreeOfA3DView = 99;

// A list the view keeps, with the serial it had when it was kept.
struct KeptList {
    // These point at the view's own members, so a loop over such entries can replace or clear the
    // members themselves.
    QuelmContainer** list;
    uint64_t* serial;
};

// Taken by reference so that the member is cleared too and a second call does no harm.
void DeleteList(QuelmContainer*& list)
{
    delete list;
    list = nullptr;
}

void DeleteMembers(QuelmContainer* list)
{
    // Relies on a member leaving the list as it is deleted; otherwise the first child would stay
    // the same and the loop would not end.
    while (QuelmObject* member = list->pGetFirstChild())
        delete member;
}

}  // namespace

Quelm3DContainer::Quelm3DContainer(unsigned int classID, QuelmContainer* parent, QuelmObject* after,
                                   QuelmSessionMgr* manager)
    : QuelmContainer(classID, parent, after, manager)
{
    InitFields();
}

Quelm3DContainer::Quelm3DContainer(QuelmObject* source, QuelmContainer* parent, QuelmObject* after,
                                   QuelmSessionMgr* manager)
    : QuelmContainer(source, parent, after, manager)
{
    // A copy starts from the same defaults as a new view; the source's HUD mode and proximity
    // settings come over through AbsorbAttributes.
    InitFields();
}

void Quelm3DContainer::InitFields()
{
    m_nGaugeWidth = 8;
    m_fNavigationSpeed = 1.0f;
    // Marks that there is no timer; Show and CreateTimers test for this value, so it must be set
    // before either of them runs.
    m_nTimer = QUELM3D_NO_TIMER;
    auto* extension = dynamic_cast<Quelm3DExtensionMgr*>(pGetQuelmExtensionMgr());
    // The extension's settings are the starting point for each view. Without an extension these
    // four members keep the values they were declared with.
    if (extension) {
        m_lClassFlags = static_cast<int32_t>(extension->lGetClassFlags());
        m_lOptions = static_cast<int32_t>(extension->lGetOptions());
        m_nNavigationMode = extension->nGetNavigationMode();
        m_nHUDMode = extension->nGetHUDMode();
    }
}

Quelm3DContainer::~Quelm3DContainer()
{
    // The lists live under the session container, which may have deleted some of them
    // (with their members) already when it is shut down.
    const KeptList lists[] = {{&m_pLights, &m_lightsSerial},         {&m_pSpare, &m_spareSerial},
                              {&m_pScenes, &m_scenesSerial},         {&m_pCameras, &m_camerasSerial},
                              {&m_pViewPoints, &m_viewPointsSerial}, {&m_pAnnotations, &m_annotationsSerial}};
    for (const KeptList& kept : lists) {
        // The address alone proves nothing, as it may have been reused since; the serial tells
        // whether it is still the same object. A list that is gone is cleared so that the deletes
        // below pass over it.
        if (*kept.list && !QkIsLiveObject(*kept.list, *kept.serial))
            *kept.list = nullptr;
    }
    // Comes before the parts are taken down, so that no new tick is asked of a view without its
    // camera.
    DestroyTimers();
    // Data still to come for this view (and the objects in it) has nowhere to go.
    QuelmForgetRequestsFor(this);
    QuelmForgetWorkFilesOf(this);

    // The own 3D object may be a child (a model read from a file): it goes once, here.
    while (QuelmObject* child = pGetFirstChild()) {
        // Forgotten before the child is deleted, or the delete after this loop would free it a
        // second time.
        if (child == m_pOwn3DObject)
            m_pOwn3DObject = nullptr;
        delete child;
    }

    // Still set only if the object was not among the children, as with one made by InitShape.
    delete m_pOwn3DObject;
    m_pOwn3DObject = nullptr;
    DeleteList(m_pLights);
    DeleteList(m_pSpare);
    // The headlight is created without a parent and is in none of the lists, so it needs its own
    // delete.
    delete m_pHeadLight;
    m_pHeadLight = nullptr;
    DeleteList(m_pScenes);
    DeleteList(m_pCameras);
    // The current scene and camera were members of the lists just deleted, so these pointers must
    // not outlive them.
    m_pCurrentScene = nullptr;
    m_pCurrentCamera = nullptr;

    if (m_pViewPoints) {
        DeleteMembers(m_pViewPoints);
        DeleteList(m_pViewPoints);
    }
    if (m_pAnnotations) {
        // The members' renderer shapes belong to the scene; only the objects go.
        for (QuelmObject* member = m_pAnnotations->pGetFirstChild(); member; member = member->pGetNextSibling()) {
            // Has to come before DeleteMembers: the shape handle is cleared while the object still
            // exists, so that the object no longer refers to it when it goes.
            if (auto* object = dynamic_cast<Quelm3DObject*>(member); object && object->pGetShape())
                object->pGetShape()->pSetShape(0);
        }
        DeleteMembers(m_pAnnotations);
        DeleteList(m_pAnnotations);
    }
    if (m_hViewPointMenu)
        DestroyMenu(m_hViewPointMenu);
    m_hViewPointMenu = nullptr;
    delete m_pBalloon;
    m_pBalloon = nullptr;

    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    // Only an ID above 0 stands for a cached string that the view has to give back.
    if (m_nStatusInfo > 0 && resources)
        resources->pGetStringCache()->RemoveStringFromCache(m_nStatusInfo);
    m_nStatusInfo = 0;

    // The view leaves the proximity cache by its entry; the view itself is being deleted.
    Quelm3DLeaveObjectCaches(this);
    // The focus is cleared whichever object holds it, since that may be this view or something in
    // it.
    if (QuelmContainerMgr* containers = pGetQuelmContainerMgr())
        containers->SetFocusedObject(nullptr, 0);
}

QuelmObject* Quelm3DContainer::Clone(QuelmContainer* parent, QuelmObject* after)
{
    return new (std::nothrow) Quelm3DContainer(this, parent, after, pGetSessionMgr());
}

void Quelm3DContainer::AbsorbAttributes(QuelmObject* source, int)
{
    // Besides the cast, the class ID must be that of a plain 3D container, so a derived view with
    // another ID is not copied from. The second argument is ignored.
    auto* view = dynamic_cast<Quelm3DContainer*>(source);
    if (!view || view == this || source->nGetClassID() != QK_CLASSID_3D_CONTAINER)
        return;
    m_nHUDMode = view->m_nHUDMode;
    m_fProximityRange = view->m_fProximityRange;
    for (int i = 0; i < 3; ++i)
        m_fProximityPoint[i] = view->m_fProximityPoint[i];
    m_nProximityType = view->m_nProximityType;
}

Quelm3DContainer* Quelm3DContainer::ParentView()
{
    // Gives the outer view when this one is nested directly in a 3D view, else null. The lookups
    // of camera and scene climb through it.
    QuelmContainer* parent = QkAsContainer(pGetParentContainer());
    return parent && parent->nGetClassID() == QK_CLASSID_3D_CONTAINER ? dynamic_cast<Quelm3DContainer*>(parent)
                                                                      : nullptr;
}

// Gauges.

LONG Quelm3DContainer::lSetStatusMax(LONG value, int index) { return ValidGauge(index) ? m_lGaugeMax[index] = value : 0; }
LONG Quelm3DContainer::lGetStatusMax(int index) { return ValidGauge(index) ? m_lGaugeMax[index] : 0; }

LONG Quelm3DContainer::lSetStatusCurrent(LONG value, int index)
{
    // A bad index stores nothing and gives 0, which looks the same as a stored 0. The other gauge
    // calls behave alike.
    return ValidGauge(index) ? m_lGaugeValue[index] = value : 0;
}

LONG Quelm3DContainer::lGetStatusCurrent(int index) { return ValidGauge(index) ? m_lGaugeValue[index] : 0; }
int Quelm3DContainer::bSetDisplayStatusOn(int index) { return ValidGauge(index) ? m_bGaugeShown[index] = 1 : 0; }
int Quelm3DContainer::bSetDisplayStatusOff(int index) { return ValidGauge(index) ? m_bGaugeShown[index] = 0 : 0; }
int Quelm3DContainer::bGetDisplayStatus(int index) { return ValidGauge(index) ? m_bGaugeShown[index] : 0; }

// Windows and timers.

void Quelm3DContainer::CreateObjectWindow(HWND parent, DWORD style, void* createParam)
{
    QuelmContainer::CreateObjectWindow(parent, style, createParam);
}

void Quelm3DContainer::Show(int showCommand, int force)
{
    // A view shown before its set-up ticks every 20 ms.
    if (showCommand != SW_HIDE && hwndGetObject() && m_nTimer == QUELM3D_NO_TIMER) {
        // Once this timer exists CreateTimers has nothing to do, so a view shown early keeps the
        // 20 ms tick and does not change to 40.
        if (QuelmResourceMgr* resources = pGetQuelmResourceMgr())
            m_nTimer = resources->CreateObjectTimer(hwndGetObject(), 20);
    }
    QuelmContainer::Show(showCommand, force);
}

void Quelm3DContainer::CreateTimers()
{
    // A view has one timer at most; a second one would run the camera's motion at a higher rate
    // and leave the first without an owner.
    if (m_nTimer != QUELM3D_NO_TIMER)
        return;
    if (QuelmResourceMgr* resources = pGetQuelmResourceMgr())
        m_nTimer = resources->CreateObjectTimer(hwndGetPaintWindow(), 40);
}

void Quelm3DContainer::DestroyTimers()
{
    if (m_nTimer == QUELM3D_NO_TIMER)
        return;
    if (QuelmResourceMgr* resources = pGetQuelmResourceMgr())
        resources->KillObjectTimer(m_nTimer);
    // Back to the marker, so that CreateTimers can start a new timer and a second DestroyTimers
    // does nothing.
    m_nTimer = QUELM3D_NO_TIMER;
}

// Set-up.

QuelmContainer* Quelm3DContainer::NewList()
{
    QuelmInstantiationMgr* factory = pGetQuelmInstantiationMgr();
    if (!factory)
        return nullptr;
    // The parent is the session container, not the view, so the list is not deleted along with the
    // view's children. That is why the view deletes its lists itself and keeps a serial for each.
    QuelmContainer* list = QkAsContainer(factory->NewObject(QK_CLASSID_CONTAINER, "", pGetSessionContainer(), nullptr));
    if (list) {
        // The list only holds objects: it gets no window and is left out of saved files.
        list->nSetWindowType(QK_WINDOW_NONE);
        list->bSetNeverWriteToDisk(1);
    }
    return list;
}

void Quelm3DContainer::LightsCamerasAction()
{
    // Run again, this replaces the five lists and their members. The annotations are not among
    // them and stay.
    const KeptList lists[] = {{&m_pLights, &m_lightsSerial},
                              {&m_pCameras, &m_camerasSerial},
                              {&m_pSpare, &m_spareSerial},
                              {&m_pViewPoints, &m_viewPointsSerial},
                              {&m_pScenes, &m_scenesSerial}};
    for (const KeptList& kept : lists) {
        DeleteList(*kept.list);
        *kept.list = NewList();
        *kept.serial = QkLiveSerial(*kept.list);
    }
    // The old lists took the old scene and camera with them.
    m_pCurrentScene = nullptr;
    m_pCurrentCamera = nullptr;

    // The lists have to exist first, as the new scene and camera become members of them. The scene
    // comes before the lights, which are added to whatever scene is current.
    pSetCurrentScene(CreateScene());
    // Made at full screen size for a start; SizeViewport at the end fits it to the real client
    // area.
    pSetCurrentCamera(CreateCamera(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr));

    if (Quelm3DCamera* camera = pGetCurrentCamera()) {
        // Without this link UpdateMotion returns at once and the camera sends no reports.
        camera->SetRenderContainer(this);
        char image[1024] = {};
        GetImageFile(image);
        // An empty name means the view has no image, and the backdrop is left alone.
        if (image[0]) {
            camera->SetBackdrop(image, 0, 0, 0);
            camera->SetBackdropOffset(0, 0);
        }
        camera->SetBackColor(0.2f, 0.2f, 0.2f);
        camera->SetPosition(0, 0, 2.0f);
        // The look-at works as a direction, not a point: CreateHeadLight takes it over as the
        // direction of the light.
        camera->SetLookAt(0, 0, -40.0f);
        camera->SetLookUp(0, 1.0f, 0);
        // Stores the angle from which SizeViewport later works out the view window, so the square
        // window set next is only a first value.
        camera->SetProjection(2, 0.785f);
        camera->SetViewWindow(0.785f, 0.785f);
    }

    // The view starts with one or the other. The headlight reads the camera's look-at, so the
    // camera must be set up by now.
    if (m_lOptions & QUELM3D_OPTION_HEADLIGHT)
        CreateHeadLight();
    else
        CreateDefaultLights();

    CreateTimers();

    if ((m_lOptions & QUELM3D_OPTION_NAVBAR) && !(nGetContainerClassFlags() & 0x8)) {
        if (QuelmContainer* frame = pGetFrameContainer()) {
            if (QuelmObject* bar = frame->ChildObjectFromControlID(QUELM3D_NAVIGATION_BAR)) {
                bar->nSetPositionMethod(QK_POSITION_SIZE_BOTTOM);
                if (QuelmContainer* holder = bar->pGetParentContainer())
                    holder->ArrangeChildren(1, 0, 0, 0);
            }
        }
        MessageProc(hwndGetObject(), WM_COMMAND, QK_CMD_3D_NAVIGATION_BAR, 0);
    }

    InitToolbar();

    if (QuelmFontMgr* fonts = pGetQuelmFontMgr())
        fonts->MakeQuelmFont(nullptr, kHudFont, 0, 0, 0, 0, 0);

    // Set after InitToolbar, so on a first run the toolbar marks its button without drawing it.
    m_bReadyToRender = 1;

    auto* extension = dynamic_cast<Quelm3DExtensionMgr*>(pGetQuelmExtensionMgr());
    if (extension && extension->nGetBrowserType() == 2) {
        if (QuelmContainer* parent = QkAsContainer(pGetParentContainer()))
            parent->bSetShowPathTree(static_cast<char>(kPathTreeOfA3DView));
    }

    // Comes last because it needs the current camera and its view angle.
    SizeViewport();
}

QuelmContainer* Quelm3DContainer::pGetFrameContainer()
{
    // The search starts at the parent, so a view that is itself a frame does not find itself. The
    // nearest frame wins; the camera's reports go there too.
    for (QuelmContainer* c = QkAsContainer(pGetParentContainer()); c; c = QkAsContainer(c->pGetParentContainer())) {
        if (c->nGetContainerClassFlags() & QK_CONTAINER_FRAME)
            return c;
    }
    return nullptr;
}

void Quelm3DContainer::SizeViewport()
{
    const int w = nGetClientWidth();
    const int h = nGetClientHeight();
    int left = 0, top = 0;
    if (m_lOptions & QUELM3D_OPTION_FIXEDVIEWPORT) {
        // A fixed viewport is centred and aims at 800 by 400: a client area of 1000 by 600 gets
        // margins of 100 on every side. An area smaller than that is used in full.
        left = w > 800 ? (w - 800) / 2 : 0;
        top = h > 400 ? (h - 400) / 2 : 0;
    }
    // Both sides get the same rounded-down margin, so an odd width leaves the viewport one pixel
    // wider: 1001 gives margins of 100 and a width of 801.
    const int right = left, bottom = top;
    nSetLeftMargin(left);
    nSetTopMargin(top);
    nSetRightMargin(static_cast<signed char>(right));
    nSetBottomMargin(static_cast<signed char>(bottom));
    m_lViewportWidth = w - left - right;
    m_lViewportHeight = h - top - bottom;

    Quelm3DCamera* camera = pGetCurrentCamera();
    // The margins and the viewport size are stored even without a camera; just the camera's part
    // is left out.
    if (!camera)
        return;
    const int vw = static_cast<int>(m_lViewportWidth);
    const int vh = static_cast<int>(m_lViewportHeight);
    camera->SetViewport(left, top, vw, vh);
    char image[1024] = {};
    GetImageFile(image);
    if (image[0])
        camera->SetBackdropViewportRect(left, top, vw, vh);

    const float a = camera->fGetViewAngle();
    if (m_lClassFlags & QUELM3D_CLASS_ASPECT) {
        // The longer side gets the full angle and the shorter its share: 800 by 400 with 0.785
        // gives 0.785 by 0.3925, so shapes are not stretched. A side of 0, as in a minimised
        // window, would divide by zero, so the old view window stays.
        if (vw != 0 && vh != 0) {
            if (vw >= vh)
                camera->SetViewWindow(a, a * static_cast<float>(vh) / static_cast<float>(vw));
            else
                camera->SetViewWindow(a * static_cast<float>(vw) / static_cast<float>(vh), a);
        }
    } else {
        // Without the aspect flag the view window is square whatever the shape of the viewport, so
        // the picture stretches with it.
        camera->SetViewWindow(a, a);
    }
}

void Quelm3DContainer::InitToolbar()
{
    QuelmContainer* frame = pGetFrameContainer();
    if (!frame)
        return;
    QuelmObject* navigation = frame->ChildObjectFromControlID(QUELM3D_NAVIGATION_BAR);
    QuelmObject* chat = frame->ChildObjectFromControlID(QUELM3D_CHAT_BAR);
    auto* bar = QkAsContainer(navigation);
    if (navigation) {
        // The option follows what is on the screen: a hidden bar clears it and a visible one sets
        // it, whatever the option said before.
        if (navigation->nGetState() & QUELM_STATE_WINDOWHIDDEN)
            m_lOptions &= ~QUELM3D_OPTION_NAVBAR;
        else
            m_lOptions |= QUELM3D_OPTION_NAVBAR;
        // The frame's bar answers to one view at a time; the last view to run this takes it over.
        navigation->pSetResponderObject(this);
        if (bar)
            bar->bSetNeverWriteToDisk(1);
        navigation->nSetPositionMethod(QK_POSITION_SIZE_BOTTOM);
    }
    if (!bar)
        return;
    // The chosen mode's button is selected in its group; a button of another class
    // unchecks the group's radio buttons without repainting them.
    const UINT chosen = QK_CMD_3D_WALK + static_cast<UINT>(m_nNavigationMode);
    if (QuelmObject* button = bar->ChildObjectFromControlID(chosen)) {
        if (button->nGetClassID() == QK_CLASSID_RADIO_BUTTON) {
            QkSelectRadioButton(button);
        } else {
            for (QuelmObject* other = bar->pGetFirstChild(); other; other = other->pGetNextSibling()) {
                if (other != button && other->nGetClassID() == QK_CLASSID_RADIO_BUTTON &&
                    other->nGetGroupID() == button->nGetGroupID())
                    other->SetStateFlagOff(QUELM_STATE_CHECKED);
            }
            button->SetStateFlagOn(QUELM_STATE_CHECKED);
        }
        if (m_bReadyToRender)
            button->Render(8, nullptr, nullptr);
    }
    // The same ID names two objects: looked up in the frame it is the chat bar, looked up in the
    // navigation bar it is the button that shows or hides it. The button's check mark copies the
    // bar's visibility.
    if (QuelmObject* chatButton = bar->ChildObjectFromControlID(QUELM3D_CHAT_BAR); chatButton && chat) {
        if (chat->nGetState() & QUELM_STATE_WINDOWHIDDEN)
            chatButton->SetStateFlagOff(QUELM_STATE_CHECKED);
        else
            chatButton->SetStateFlagOn(QUELM_STATE_CHECKED);
    }
}

void Quelm3DContainer::InitChatbar() {}

// Cameras and scenes.

Quelm3DCamera* Quelm3DContainer::CreateCamera(LONG width, LONG height, void* reserved)
{
    QuelmInstantiationMgr* factory = pGetQuelmInstantiationMgr();
    // The camera becomes a member of m_pCameras, which deletes it in the end. It is neither
    // current nor tied to this view until the caller sees to that.
    auto* camera = factory ? dynamic_cast<Quelm3DCamera*>(factory->NewObjectEx(QK_CLASSID_3D_SCENE_PART, "", m_pCameras,
                                                                               nullptr, kCameraSubtype))
                           : nullptr;
    if (!camera)
        return nullptr;
    camera->SetCameraHandle(_Quelm3DCreateCamera(static_cast<int>(width), static_cast<int>(height), reserved));
    return camera;
}

Quelm3DCamera* Quelm3DContainer::CreateStereoCamera(LONG width, LONG height, void* reserved)
{
    QuelmInstantiationMgr* factory = pGetQuelmInstantiationMgr();
    auto* camera = factory ? dynamic_cast<Quelm3DCamera*>(factory->NewObjectEx(QK_CLASSID_3D_SCENE_PART, "", m_pCameras,
                                                                               nullptr, kCameraSubtype))
                           : nullptr;
    if (!camera)
        return nullptr;
    camera->SetCameraHandle(_Quelm3DCreateStereoCamera(static_cast<int>(width), static_cast<int>(height), reserved));
    // Has to go with the stereo handle: the camera picks its update, show and destroy functions by
    // this mark.
    camera->SetStereo(1);
    return camera;
}

Quelm3DCamera* Quelm3DContainer::pGetCurrentCamera()
{
    // A nested view without a camera uses the nearest outer one's, so the result may belong to
    // another view and must not be deleted here.
    if (m_pCurrentCamera)
        return m_pCurrentCamera;
    Quelm3DContainer* parent = ParentView();
    return parent ? parent->pGetCurrentCamera() : nullptr;
}

// Only notes which camera is current; the list still owns it, and the previous camera is not
// deleted.
Quelm3DCamera* Quelm3DContainer::pSetCurrentCamera(Quelm3DCamera* camera) { return m_pCurrentCamera = camera; }

Quelm3DScene* Quelm3DContainer::CreateScene()
{
    QuelmInstantiationMgr* factory = pGetQuelmInstantiationMgr();
    auto* scene = factory ? dynamic_cast<Quelm3DScene*>(
                                factory->NewObjectEx(QK_CLASSID_3D_SCENE_PART, "", m_pScenes, nullptr, kSceneSubtype))
                          : nullptr;
    if (!scene)
        return nullptr;
    // The renderer's scene is tied to the paint window, so that window should exist by now. The
    // handle is set before InitializeContainer runs.
    scene->SetSceneHandle(_Quelm3DCreateScene(hwndGetPaintWindow()));
    scene->InitializeContainer();
    return scene;
}

Quelm3dHandle Quelm3DContainer::pGetCurrentScene()
{
    // Gives the renderer's handle, from an outer view if need be, and 0 when no view on the way up
    // has a scene.
    if (m_pCurrentScene)
        return m_pCurrentScene->GetSceneHandle();
    Quelm3DContainer* parent = ParentView();
    return parent ? parent->pGetCurrentScene() : 0;
}

Quelm3DScene* Quelm3DContainer::pSetCurrentScene(Quelm3DScene* scene) { return m_pCurrentScene = scene; }

Quelm3DScene* Quelm3DContainer::pGetCurrentSceneObject()
{
    if (m_pCurrentScene)
        return m_pCurrentScene;
    Quelm3DContainer* parent = ParentView();
    return parent ? parent->pGetCurrentSceneObject() : nullptr;
}

// Lights and sound.

Quelm3DLight* Quelm3DContainer::CreateLight(unsigned long kind, float a, float b, float c, float intensity)
{
    QuelmInstantiationMgr* factory = pGetQuelmInstantiationMgr();
    auto* light = factory ? dynamic_cast<Quelm3DLight*>(
                                factory->NewObjectEx(QK_CLASSID_3D_SCENE_PART, "", m_pLights, nullptr, kLightSubtype))
                          : nullptr;
    if (!light)
        return nullptr;
    // The three numbers are passed twice, once as position and once as direction, so the same call
    // serves both kinds of light. The light is not in a scene yet; the caller adds it.
    light->SetLightHandle(_Quelm3DCreateLight(nullptr, static_cast<int>(kind), a, b, c, a, b, c, 1.0f, 1.0f, 1.0f, 0,
                                              3.14159f, intensity));
    return light;
}

void Quelm3DContainer::CreateHeadLight()
{
    QuelmInstantiationMgr* factory = pGetQuelmInstantiationMgr();
    // Made without a parent, so the headlight does not count as a member of m_pLights and
    // CreateDefaultLights takes no notice of it.
    auto* light = factory ? dynamic_cast<Quelm3DLight*>(
                                factory->NewObjectEx(QK_CLASSID_3D_SCENE_PART, "", nullptr, nullptr, kLightSubtype))
                          : nullptr;
    if (!light)
        return;
    // A second headlight replaces the first.
    if (m_pHeadLight) {
        // The old light leaves the scene while its handle can still be asked for. The new one has
        // been made by then, so a failed creation keeps the old headlight.
        _Quelm3DRemoveLightFromScene(pGetCurrentScene(), m_pHeadLight->GetLightHandle());
        delete m_pHeadLight;
    }
    m_pHeadLight = light;
    // Straight down the negative z axis, in case there is no camera to ask.
    float v[3] = {0, 0, -1};
    if (Quelm3DCamera* camera = pGetCurrentCamera())
        camera->GetLookAt(&v[0], &v[1], &v[2]);
    const Quelm3dHandle handle =
        _Quelm3DCreateLight(nullptr, 1, 0, 0, 0, v[0], v[1], v[2], 1.0f, 1.0f, 1.0f, 0, 3.14159f, 0.7f);
    light->SetLightHandle(handle);
    _Quelm3DSetLightDirection(handle, v[0], v[1], v[2]);
    _Quelm3DAddLightToScene(pGetCurrentScene(), handle);
}

void Quelm3DContainer::DeleteHeadLight()
{
    if (m_pHeadLight) {
        _Quelm3DRemoveLightFromScene(pGetCurrentScene(), m_pHeadLight->GetLightHandle());
        delete m_pHeadLight;
        m_pHeadLight = nullptr;
    }
    // Cleared even when there was no headlight, so the next LightsCamerasAction makes the default
    // light instead.
    m_lOptions &= ~QUELM3D_OPTION_HEADLIGHT;
}

void Quelm3DContainer::CreateDefaultLights()
{
    // One light of whatever origin in the list is enough to leave out the default one, which also
    // keeps a repeated call from adding a second.
    if (!m_pLights || m_pLights->pGetFirstChild())
        return;
    Quelm3DLight* light = CreateLight(1, -0.1f, -1.0f, -0.5f, 1.0f);
    if (!light)
        return;
    // The mark by which DeleteDefaultLights tells this light from the others in the list.
    light->nSetDefaultLight(1);
    _Quelm3DAddLightToScene(pGetCurrentScene(), light->GetLightHandle());
}

void Quelm3DContainer::DeleteDefaultLights()
{
    if (!m_pLights)
        return;
    QuelmObject* member = m_pLights->pGetFirstChild();
    while (member) {
        // Fetched before the delete, because the member cannot be asked for its sibling
        // afterwards.
        QuelmObject* next = member->pGetNextSibling();
        if (auto* light = dynamic_cast<Quelm3DLight*>(member); light && light->nGetDefaultLight() == 1) {
            _Quelm3DRemoveLightFromScene(pGetCurrentScene(), light->GetLightHandle());
            delete light;
        }
        member = next;
    }
}

Quelm3DSound* Quelm3DContainer::CreateSound() { return nullptr; }

// The container's own 3D object.

Quelm3DShape* Quelm3DContainer::InitShape(unsigned int code)
{
    delete m_pOwn3DObject;
    m_pOwn3DObject = nullptr;
    QuelmInstantiationMgr* factory = pGetQuelmInstantiationMgr();
    // Created without a parent: the object is in no child list, and this pointer alone keeps it.
    m_pOwn3DObject = factory
        ? dynamic_cast<Quelm3DObject*>(factory->NewObjectEx(QK_CLASSID_3D_OBJECT, "", nullptr, nullptr, 0))
        : nullptr;
    if (!m_pOwn3DObject)
        return nullptr;
    m_pOwn3DObject->SetStyleFlagOn(QUELM_STYLE_PLACED);
    m_pOwn3DObject->InitShape(code);
    Quelm3DShape* shape = m_pOwn3DObject->pGetShape();
    // The own object stays in place even without a shape; the next InitShape or the destructor
    // removes it.
    if (!shape)
        return nullptr;
    const Quelm3dHandle node = shape->CreateNode();
    Quelm3DContainer* parent = ParentView();
    Quelm3DObject* parentObject = parent ? parent->pGetOwn3DObject() : nullptr;
    // In a nested view the node hangs under the outer view's shape, so it takes part in that
    // shape's transforms. Otherwise it goes straight into the current scene.
    if (parentObject && parentObject->pGetShape())
        _Quelm3DShapeAddChild(parentObject->pGetShape()->pGetNode(), node);
    else
        _Quelm3DAddShapeToScene(pGetCurrentScene(), node);
    return shape;
}

void Quelm3DContainer::CreateShapeFromFile(char* file)
{
    // An own object made by InitShape is in no child list: it would be lost here.
    if (m_pOwn3DObject && m_pOwn3DObject->pGetParentContainer() != this) {
        delete m_pOwn3DObject;
        m_pOwn3DObject = nullptr;
    }
    char empty[] = "";
    // An earlier own object that is a child of the view is not deleted here; it stays in the child
    // list and goes with the view. If the file gives something other than a 3D object, the pointer
    // becomes null.
    m_pOwn3DObject = dynamic_cast<Quelm3DObject*>(InstantiateObjectEx(1, nullptr, empty, file, 1));
}


