// Painting of the 3D view: the world through the current camera, the backdrop that
// turns with the view, the motion blur, and the overlays drawn over the image.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include <windows.h>

#include "kit/QuelmContainerMgr.h"
#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmVocabulary.h"
#include "render3d/Quelm3DAPI.h"
#include "win32/dc_scope.h"
#include "world3d/Quelm3DCamera.h"
#include "world3d/Quelm3DContainer.h"
#include "world3d/Quelm3DExtensionMgr.h"
#include "world3d/Quelm3DLight.h"
#include "world3d/Quelm3DObject.h"
#include "world3d/Quelm3DScene.h"
#include "world3d/Quelm3DShape.h"
#include "world3d/QuelmBalloon.h"

namespace {

constexpr int kBlackBrush = 0;
constexpr int kEnvironmentMap = 5;
constexpr UINT kEraseRequest = 0x2;

// The pixels of a 32-bit top-down DIB section selected into a DC, or null.
uint32_t* ImagePixels(HDC dc, int* width, int* height, int* pitch)
{
    HGDIOBJ bitmap = dc ? GetCurrentObject(dc, OBJ_BITMAP) : nullptr;
    DIBSECTION section{};
    if (!bitmap || GetObjectA(bitmap, sizeof section, &section) != static_cast<int>(sizeof section))
        return nullptr;
    if (!section.dsBm.bmBits || section.dsBm.bmBitsPixel != 32 || section.dsBmih.biHeight > 0)
        return nullptr;
    *width = section.dsBm.bmWidth;
    *height = section.dsBm.bmHeight;
    *pitch = section.dsBm.bmWidthBytes / 4;
    return static_cast<uint32_t*>(section.dsBm.bmBits);
}

// Two thirds of the new frame and one third of the kept one, per channel, rounded
// toward the new frame, so that a still picture stays as it is and a trail fades all
// the way out.
uint32_t Blend(uint32_t shown, uint32_t kept)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t a = (shown >> shift) & 0xFFu;
        const uint32_t b = (kept >> shift) & 0xFFu;
        out |= ((2 * a + b + (a > b ? 2u : 0u)) / 3) << shift;
    }
    return out;
}

}  // namespace

void Quelm3DContainer::PaintView(HWND window)
{
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window, &paint);
    if (!dc)
        return;
    if (m_lOptions & QUELM3D_OPTION_FIXEDVIEWPORT) {
        // The area around a smaller viewport is black.
        RECT client{};
        GetClientRect(hwndGetPaintWindow(), &client);
        int x = 0, y = 0, w = 0, h = 0;
        if (Quelm3DCamera* camera = pGetCurrentCamera())
            camera->GetViewport(&x, &y, &w, &h);
        QuelmResourceMgr* resources = pGetQuelmResourceMgr();
        HBRUSH black = resources ? resources->hGetBrush(kBlackBrush) : nullptr;
        if (black) {
            win32::SavedDC saved(dc);
            ExcludeClipRect(dc, x, y, x + w, y + h);
            FillRect(dc, &client, black);
        }
    }
    Render((nGetRequest() & kEraseRequest) ? 1 : 0, dc, &paint.rcPaint);
    TerminatePaintRequest();
    EndPaint(window, &paint);
}

void Quelm3DContainer::Render(int erase, HDC dc, RECT* rect)
{
    Quelm3DCamera* camera = pGetCurrentCamera();
    HWND paint = hwndGetPaintWindow();
    if (!camera || !m_pScenes || !paint || !IsWindow(paint) || !m_bReadyToRender)
        return;
    // An empty area has nothing to draw: the paint message passed on after the view has
    // painted begins a paint whose area is already valid.
    if (rect && (rect->right <= rect->left || rect->bottom <= rect->top)) {
        uSetContainerPaintMode(0);
        return;
    }
    HDC taken = nullptr;
    if (!dc)
        dc = taken = GetDC(paint);

    const bool ownWindow = hwndGetObject() && IsWindow(hwndGetObject());
    if (ownWindow) {
        if (rect)
            camera->DamageViewport(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
        else
            camera->InvalidateViewport();
        camera->BeginUpdate(paint);
        if (m_pHeadLight) {
            float x = 0, y = 0, z = 0;
            camera->GetLookAt(&x, &y, &z);
            _Quelm3DSetLightDirection(m_pHeadLight->GetLightHandle(), x, y, z);
        }
        camera->UpdateListener();
        PlaceBackdrop(camera);
        camera->ClearViewport();
    }

    Quelm3DScene* current = pGetCurrentSceneObject();
    RenderScene(current);
    if (m_pScenes->nGetTotalObjects() > 1) {
        for (QuelmObject* member = m_pScenes->pGetFirstChild(); member; member = member->pGetNextSibling()) {
            auto* scene = dynamic_cast<Quelm3DScene*>(member);
            if (scene && scene != current && !(scene->nGetState() & QUELM_STATE_NOTSHOWN))
                RenderScene(scene);
        }
    }

    if (ownWindow) {
        camera->EndUpdate();
        if (m_lClassFlags & QUELM3D_CLASS_MOTIONBLUR)
            BlendMotionBlur(camera);
        auto* extension = dynamic_cast<Quelm3DExtensionMgr*>(pGetQuelmExtensionMgr());
        const bool onImage = !extension || extension->nGetRendererStartWord() == 0;
        if (onImage) {
            if (HDC image = camera->GetImage())
                DrawOverlays(erase, image, rect, true);
        }
        camera->ShowImage(dc);
        if (!onImage && dc)
            DrawOverlays(erase, dc, rect, false);
    }

    uSetContainerPaintMode(0);
    if (taken)
        ReleaseDC(paint, taken);
}

int Quelm3DContainer::RenderScene(Quelm3DScene* scene)
{
    Quelm3DCamera* camera = pGetCurrentCamera();
    if (!camera)
        return 0;
    // Environment maps follow the camera before the scene is drawn.
    QuelmContainerMgr* containers = pGetQuelmContainerMgr();
    QuelmContainer* proximity = containers ? containers->pGetCacheContainer(QUELM_CACHE_PROXIMITY) : nullptr;
    for (QuelmObject* entry = proximity ? proximity->pGetFirstChild() : nullptr; entry;
         entry = entry->pGetNextSibling()) {
        QuelmObject* responder = entry->pGetResponderObject();
        auto* object = responder && responder->nGetClassID() == QK_CLASSID_3D_OBJECT
            ? dynamic_cast<Quelm3DObject*>(responder) : nullptr;
        if (object && object->pGetShape() && object->nGetProximityType() == kEnvironmentMap)
            object->pGetShape()->EnvMap();
    }
    if (!scene)
        return 0;
    scene->RenderSceneHandle(camera->GetStereo());
    return 1;
}

void Quelm3DContainer::PlaceBackdrop(Quelm3DCamera* camera)
{
    const Quelm3dHandle backdrop = _Quelm3DGetCameraBackdrop(camera->GetCameraHandle());
    if (!backdrop)
        return;
    int x = 0, y = 0, w = 0, h = 0;
    camera->GetViewport(&x, &y, &w, &h);
    camera->SetBackdropViewportRect(0, 0, w, h);
    float lx = 0, ly = 0, lz = 0;
    camera->GetLookAt(&lx, &ly, &lz);
    const int rw = _Quelm3DGetRasterWidth(backdrop);
    const int rh = _Quelm3DGetRasterHeight(backdrop);
    // Once around the raster's width per full turn, up and down with the pitch.
    const double ox = (3.1415926536 - std::atan2(static_cast<double>(lx), static_cast<double>(lz))) *
                      0.15915494309189535 * rw;
    const double oy = -static_cast<double>(rh / 2) * ly;
    camera->SetBackdropOffset(static_cast<int>(ox), static_cast<int>(oy));
}

void Quelm3DContainer::BlendMotionBlur(Quelm3DCamera* camera)
{
    // Each frame shows two thirds of itself over what was shown before, so a moving
    // object leaves a trail that fades. The view keeps its own last frame: a frame of
    // another view, or of another part of the image, is no earlier frame of this one.
    HDC image = camera->GetImage();
    int iw = 0, ih = 0, pitch = 0;
    uint32_t* pixels = ImagePixels(image, &iw, &ih, &pitch);
    if (!pixels)
        return;
    int x = 0, y = 0, w = 0, h = 0;
    camera->GetViewport(&x, &y, &w, &h);
    RECT area{std::max(x, 0), std::max(y, 0), std::min(x + w, iw), std::min(y + h, ih)};
    if (area.right <= area.left || area.bottom <= area.top)
        return;
    const size_t width = static_cast<size_t>(area.right - area.left);
    const size_t size = width * static_cast<size_t>(area.bottom - area.top);
    const bool earlier = m_blurFrame.size() == size && EqualRect(&m_rcBlur, &area);
    if (!earlier) {
        m_blurFrame.assign(size, 0);
        m_rcBlur = area;
    }
    GdiFlush();
    uint32_t* kept = m_blurFrame.data();
    for (LONG row = area.top; row < area.bottom; ++row) {
        uint32_t* shown = pixels + static_cast<ptrdiff_t>(row) * pitch + area.left;
        for (size_t column = 0; column < width; ++column, ++kept) {
            if (earlier)
                shown[column] = Blend(shown[column], *kept);
            *kept = shown[column];
        }
    }
}

void Quelm3DContainer::DrawOverlays(int erase, HDC dc, RECT* rect, bool placeBalloon)
{
    RenderImageBackground(erase, dc, rect);
    if (Quelm3DCamera* camera = pGetCurrentCamera())
        DrawAnnotationLabels(dc, camera);
    if (m_pBalloon) {
        if (placeBalloon) {
            auto* object = dynamic_cast<Quelm3DObject*>(m_pBalloon->pGetObject());
            if (object && object->pGetShape()) {
                int x = 0, y = 0, w = 0, h = 0;
                Quelm3DCamera* camera = pGetCurrentCamera();
                _Quelm3DGetShapeViewportRect(object->pGetShape()->pGetShape(), camera ? camera->GetCameraHandle() : 0,
                                             &x, &y, &w, &h);
                m_pBalloon->SetAnchor(nGetLeftMargin() + w / 2 + x, nGetTopMargin() + 20 + y);
            }
        }
        m_pBalloon->DrawBalloon(dc);
    }
    if (m_lClassFlags & QUELM3D_CLASS_DRAW2D)
        RenderChildren(static_cast<unsigned int>(erase), dc, rect);
}

void Quelm3DContainer::DrawAnnotationLabels(HDC dc, Quelm3DCamera* camera)
{
    if (!m_pAnnotations)
        return;
    for (QuelmObject* member = m_pAnnotations->pGetFirstChild(), *next = nullptr; member; member = next) {
        next = member->pGetNextSibling();
        auto* object = dynamic_cast<Quelm3DObject*>(member);
        if (!object || !object->pGetShape())
            continue;
        // A label whose text went with its nested view (an inline world taken away) goes
        // too; its shapes went with the text.
        if (object->pGetResponderObject() && !object->pGetLiveResponderObject()) {
            object->pGetShape()->pSetShape(0);
            delete member;
            continue;
        }
        int x = 0, y = 0, w = 0, h = 0;
        if (!_Quelm3DGetShapeViewportRect(object->pGetShape()->pGetShape(), camera->GetCameraHandle(), &x, &y, &w, &h))
            continue;
        RECT label{x, y, x + w, y + h};
        if (label.bottom <= 10 || label.right <= 10)
            continue;
        const int height = (h / 7) * 7;
        if (height <= 6)
            continue;
        HFONT font = CreateFontA(height, 0, 0, 0, 400, FALSE, FALSE, FALSE, 0, 0, 0, 0, 0x22, "Times New Roman");
        if (!font)
            continue;
        char text[1024] = {};
        member->GetObjectLink(text);
        {
            win32::SelectedObject selected(dc, font);
            const COLORREF colour = SetTextColor(dc, RGB(0, 0, 255));
            const int mode = SetBkMode(dc, TRANSPARENT);
            DrawTextA(dc, text, -1, &label, DT_NOCLIP);
            SetBkMode(dc, mode);
            SetTextColor(dc, colour);
        }
        DeleteObject(font);
    }
}

void Quelm3DContainer::RenderChildren(unsigned int erase, HDC dc, RECT* rect)
{
    // The container's 2D children, drawn as any container draws them.
    QuelmContainer::RenderChildren(static_cast<int>(erase), dc, rect, 0);
}

void Quelm3DContainer::RenderImage(int, HDC, RECT*) {}
void Quelm3DContainer::RenderTip(char*, int) {}
void Quelm3DContainer::AddToRenderList(QuelmObject*) {}
void Quelm3DContainer::RemoveFromRenderList(QuelmObject*) {}
