// Levels of detail: a group shows the level whose range reaches the camera, and a fading
// group blends the two levels around the camera's distance.
#include <windows.h>

#include <string>

#include "kit/QuelmContainerMgr.h"
#include "kit/QuelmMultiMediaMgr.h"
#include "render3d/Quelm3DAPI.h"
#include "world3d/Quelm3DCamera.h"
#include "world3d/Quelm3DContainer.h"

namespace {

constexpr int kFadingLevels = 3;

Quelm3DContainer* AsLevel(QuelmObject* object) { return dynamic_cast<Quelm3DContainer*>(object); }

// A level that comes into sight plays the sounds of its own objects.
void PlayLevelSounds(Quelm3DContainer* level)
{
    QuelmMultiMediaMgr* media = level->pGetQuelmMultiMediaMgr();
    if (!media)
        return;
    for (QuelmObject* child = level->pGetFirstChild(); child; child = child->pGetNextSibling()) {
        std::string file(1024, '\0');
        child->GetSoundFile(file.data());
        file.resize(std::char_traits<char>::length(file.c_str()));
        if (!file.empty())
            media->PlaySoundFile(file.data(), 1);
    }
}

// Hides every level after `level` among the group's children.
void HideLaterLevels(Quelm3DContainer* level)
{
    for (QuelmObject* later = level->pGetNextSibling(); later; later = later->pGetNextSibling()) {
        if (Quelm3DContainer* other = AsLevel(later))
            other->HideObject();
    }
}

}  // namespace

int Quelm3DContainer::AddToProximity(int kind, float x, float y, float z)
{
    return kind == QUELM3D_PROXIMITY_CONTAINER ? AddToProximityLOD(x, y, z) : 0;
}

int Quelm3DContainer::AddToProximityLOD(float x, float y, float z)
{
    m_fProximityPoint[0] = x, m_fProximityPoint[1] = y, m_fProximityPoint[2] = z;
    m_nProximityType = QUELM3D_PROXIMITY_CONTAINER;
    if (QuelmContainerMgr* containers = pGetQuelmContainerMgr())
        containers->AddObjectToCache(this, QUELM_CACHE_PROXIMITY);
    return 1;
}

void Quelm3DContainer::CheckProximity()
{
    Quelm3DCamera* camera = pGetCurrentCamera();
    if (!camera || (m_nProximityType != QUELM3D_PROXIMITY_CONTAINER && m_nProximityType != kFadingLevels))
        return;
    float p[3] = {};
    camera->GetPosition(&p[0], &p[1], &p[2]);
    const float d = _Quelm3DGetPointDistance(p[0], p[1], p[2], m_fProximityPoint[0], m_fProximityPoint[1],
                                             m_fProximityPoint[2]);

    if (m_nProximityType == QUELM3D_PROXIMITY_CONTAINER) {
        Quelm3DContainer* chosen = nullptr;
        for (QuelmObject* child = pGetFirstChild(); child; child = child->pGetNextSibling()) {
            Quelm3DContainer* level = AsLevel(child);
            if (!level)
                continue;
            if (level->fGetProximityRange() > d) {
                chosen = level;
                break;
            }
            if (child != pGetLastChild())
                level->HideObject();
        }
        Quelm3DContainer* shown = chosen ? chosen : AsLevel(pGetLastChild());
        if (!shown)
            return;
        const bool wasHidden = (shown->nGetState() & QUELM_STATE_NOTSHOWN) != 0;
        shown->ShowObject();
        if (chosen)
            HideLaterLevels(chosen);
        if (wasHidden)
            PlayLevelSounds(shown);
        return;
    }

    // Fading levels: every level passed is hidden, the last one too.
    Quelm3DContainer* chosen = nullptr;
    for (QuelmObject* child = pGetFirstChild(); child; child = child->pGetNextSibling()) {
        Quelm3DContainer* level = AsLevel(child);
        if (!level)
            continue;
        if (level->fGetProximityRange() > d) {
            chosen = level;
            break;
        }
        level->HideObject();
    }
    if (!chosen)
        chosen = AsLevel(pGetLastChild());
    if (!chosen)
        return;
    chosen->ShowObject();
    HideLaterLevels(chosen);

    Quelm3DContainer* previous = chosen->fGetProximityRange() > d ? AsLevel(chosen->pGetPreviousSibling()) : nullptr;
    if (previous) {
        const float lo = previous->fGetProximityRange(), hi = chosen->fGetProximityRange();
        const float mid = lo + (hi - lo) * 0.5f;
        if (d < mid) {
            // hi > d >= lo here, so the span is never empty.
            const float t = 2 * (d - lo) / (hi - lo);
            previous->ShowObject();
            previous->ChangeTransparency(1 - t);
            chosen->ChangeTransparency(t);
            return;
        }
        previous->HideObject();
    }
    chosen->ChangeTransparency(1.0f);
}

// A 3D view shows no icon, and leaves caches and animation ticks to its objects.
void Quelm3DContainer::AssignImage() {}

void Quelm3DContainer::CheckAnimator() {}

int Quelm3DContainer::AddToCache(int, int) { return 0; }
