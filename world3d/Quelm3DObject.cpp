/*
 * Joins a desktop object to its renderer shape. InitShape has to come first: it creates the
 * Quelm3DShape and hangs its node in the world, and the SetShape methods then build geometry and
 * tag it with this object, so the renderer's user pointer leads back here. Transform, texture and
 * vertex calls are passed on to the shape. Spin and ApplyVUEFrame work through an animator and the
 * container manager's cache, whose entries the destructor removes. Without a shape the transforms
 * return 0, while the Change methods still return 1.
 */
#include "world3d/Quelm3DObject.h"

#include <cstring>
#include <new>
#include <string>

#include "kit/QuelmContainer.h"
#include "kit/QuelmContainerMgr.h"
#include "kit/QuelmTextUtil.h"
#include "kit/QuelmWindowProc.h"
#include "kit/QuelmVocabulary.h"
#include "world3d/Quelm3DAnimator.h"
#include "world3d/Quelm3DContainer.h"
#include "world3d/Quelm3DExtensionMgr.h"
#include "world3d/Quelm3DShape.h"
#include "world3d/QuelmBalloon.h"
#include "world3d/QuelmLoadContext.h"

void Quelm3DLeaveObjectCaches(QuelmObject* object)
{
    QuelmContainerMgr* containers = object ? object->pGetQuelmContainerMgr() : nullptr;
    if (!containers)
        return;
    for (int kind : {QUELM_CACHE_PROXIMITY, QUELM_CACHE_ANIMATED}) {
        // Each pass looks up an entry that is still cached, so it must be forgotten before it is
        // deleted: otherwise the next lookup could return it again, already freed.
        while (QuelmObject* entry = containers->pGetCacheEntry(object, kind)) {
            entry->pSetResponderObject(nullptr);
            containers->ForgetCacheEntry(entry);
            delete entry;
        }
    }
}

Quelm3DObject::Quelm3DObject(unsigned int classID, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager)
    : QuelmObject(classID, parent, after, manager)
{
}

Quelm3DObject::Quelm3DObject(QuelmObject* source, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager)
    : QuelmObject(source, parent, after, manager)
{
    // Virtual calls in a constructor stop at the class being built, so this runs the empty version
    // below, never an override in a derived class.
    if (source)
        AbsorbAttributes(source, 0);
}

Quelm3DObject::~Quelm3DObject()
{
    // A view's tip that points at the object goes with it.
    for (QuelmObject* above = pGetParentContainer(); above; above = above->pGetParentContainer()) {
        auto* view = dynamic_cast<Quelm3DContainer*>(QkAsContainer(above));
        if (view && view->pGetBalloon() && view->pGetBalloon()->pGetObject() == this) {
            delete view->pGetBalloon();
            view->pSetBalloon(nullptr);
        }
    }
    Quelm3DLeaveObjectCaches(this);
    QuelmForgetRequestsFor(this);
    delete m_pShape;
    m_pShape = nullptr;
    delete m_pAnimator;
    m_pAnimator = nullptr;
    delete m_pBalloon;
    m_pBalloon = nullptr;
}

QuelmObject* Quelm3DObject::Clone(QuelmContainer* parent, QuelmObject* after)
{
    return new (std::nothrow) Quelm3DObject(this, parent, after, pGetSessionMgr());
}

void Quelm3DObject::AbsorbAttributes(QuelmObject*, int) {}

void Quelm3DObject::Render(int, HDC, RECT*)
{
    if (m_pShape)
        m_pShape->Traverse();
}

int Quelm3DObject::SetDetailLevel(int) { return 1; }

Quelm3dHandle Quelm3DObject::RendererShape() const { return m_pShape ? m_pShape->pGetShape() : 0; }

// Keeps the mode for nGetDrawMode and sets it on the geometry shape; ChangeDrawMode goes through
// the Quelm3DShape instead and leaves the kept mode as it was.
int Quelm3DObject::SetDrawMode(Quelm3dDrawMode mode)
{
    m_nDrawMode = mode;
    _Quelm3DShapeSetGeometrySampling(RendererShape(), mode);
    return 1;
}

int Quelm3DObject::SetAxisAlignment(Quelm3dAxisAlignment alignment)
{
    _Quelm3DShapeSetAxisAlignment(RendererShape(), alignment);
    return 1;
}

Quelm3DContainer* Quelm3DObject::pGetRenderContainer()
{
    HWND window = hwndGetPaintWindow();
    return window ? dynamic_cast<Quelm3DContainer*>(QkAsContainer(QkObjectFromWindow(window))) : nullptr;
}

void Quelm3DObject::PlaceNode(bool fromFile)
{
    const Quelm3dHandle node = m_pShape ? m_pShape->pGetNode() : 0;
    auto* parent = dynamic_cast<Quelm3DContainer*>(QkAsContainer(pGetParentContainer()));
    if (!node || !parent)
        return;
    // A file model goes to the scene without a look at the field; other nodes need a current scene
    // there and otherwise become children of the container's own object, if that has a shape.
    if (fromFile || parent->pGetCurrentSceneField())
        _Quelm3DAddShapeToScene(parent->pGetCurrentScene(), node);
    else if (Quelm3DObject* own = parent->pGetOwn3DObject(); own && own->pGetShape())
        _Quelm3DShapeAddChild(own->pGetShape()->pGetNode(), node);
}

// Starts afresh: the earlier shape is deleted, so pointers fetched with pGetShape must not be used
// afterwards. The flags are ignored, and null comes back if memory runs out.
Quelm3DShape* Quelm3DObject::InitShape(unsigned int)
{
    delete m_pShape;
    m_pShape = new (std::nothrow) Quelm3DShape(pGetSessionMgr());
    if (!m_pShape)
        return nullptr;
    // The new node is placed below, so a ShowObject after this must not place it again.
    m_bHidden = false;
    char file[1024] = {};
    GetFile(file);
    auto* parent = dynamic_cast<Quelm3DContainer*>(QkAsContainer(pGetParentContainer()));
    if (file[0]) {
        m_pShape->pSetNode(_Quelm3DCreateShapeFromFile(file));
        PlaceNode(true);
    } else if (parent && (parent->pGetCurrentSceneField() || parent->pGetOwn3DObject())) {
        // Reached only when the parent has a current scene or an own object; with neither, the
        // shape is returned without a node.
        m_pShape->CreateNode();
        PlaceNode(false);
    }
    return m_pShape;
}

Quelm3dHandle Quelm3DObject::DestroyShape() { return m_pShape ? m_pShape->DestroyShape() : 0; }

int Quelm3DObject::HideObject()
{
    if (m_pShape)
        m_pShape->HideObject();
    m_bHidden = true;
    return 1;
}

int Quelm3DObject::ShowObject()
{
    if (m_bHidden && m_pShape) {
        char file[1024] = {};
        GetFile(file);
        // The file name is read again so that the node returns to the kind of place InitShape
        // chose: the scene for a file model, the scene or the own object for the rest.
        PlaceNode(file[0] != '\0');
        m_bHidden = false;
    }
    return 1;
}

// The renderer is given the address of a member, so that pointer is good only while this object
// lives. The collision value changes only if the state says it carries one; otherwise the earlier
// value stays. The handle comes back unchanged so that callers can return it directly.
Quelm3dHandle Quelm3DObject::TakeShape(Quelm3dHandle shape, const _Quelm3dState* state)
{
    _Quelm3DShapeSetData(shape, &m_dataTag);
    if (state && (state->flags & QUELM3D_STATE_COLLISION))
        m_nCollision = state->collision;
    return shape;
}

// The SetShape methods share one pattern: the Quelm3DShape builds the geometry and TakeShape marks
// it. They return 0 if InitShape has not made a shape.
Quelm3dHandle Quelm3DObject::SetShapeCone(int parts, float bottomRadius, float height, _Quelm3dState* state)
{
    return m_pShape ? TakeShape(m_pShape->SetShapeCone(parts, bottomRadius, height, state), state) : 0;
}

Quelm3dHandle Quelm3DObject::SetShapeCube(float width, float height, float depth, _Quelm3dState* state)
{
    return m_pShape ? TakeShape(m_pShape->SetShapeCube(width, height, depth, state), state) : 0;
}

Quelm3dHandle Quelm3DObject::SetShapeCylinder(int parts, float radius, float height, _Quelm3dState* state)
{
    return m_pShape ? TakeShape(m_pShape->SetShapeCylinder(parts, radius, height, state), state) : 0;
}

Quelm3dHandle Quelm3DObject::SetShapeSphere(float radius, _Quelm3dState* state)
{
    return m_pShape ? TakeShape(m_pShape->SetShapeSphere(radius, state), state) : 0;
}

Quelm3dHandle Quelm3DObject::SetShapeElevationGrid(_Quelm3dShapeElevationGrid* grid, _Quelm3dState* state)
{
    return m_pShape ? TakeShape(m_pShape->SetShapeElevationGrid(grid, state), state) : 0;
}

Quelm3dHandle Quelm3DObject::SetShapeIndexedLineSet(_Quelm3dShapeIndexedPrimitive* record, _Quelm3dState* state)
{
    return m_pShape ? TakeShape(m_pShape->SetShapeIndexedLineSet(record, state), state) : 0;
}

Quelm3dHandle Quelm3DObject::SetShapePointSet(_Quelm3dShapeIndexedPrimitive* record, _Quelm3dState* state)
{
    return m_pShape ? TakeShape(m_pShape->SetShapePointSet(record, state), state) : 0;
}

Quelm3dHandle Quelm3DObject::SetShapeIndexedPrimitive(_Quelm3dShapeIndexedPrimitive* record, _Quelm3dState* state)
{
    if (!m_pShape)
        return 0;
    auto* extension = dynamic_cast<Quelm3DExtensionMgr*>(pGetQuelmExtensionMgr());
    // The option is read at each call, so changing it affects only geometry built afterwards;
    // without a 3D extension manager SetShapeIndexedPrimitive2 is used.
    const bool performance = extension && (extension->lGetOptions() & QUELM3D_OPTION_PERFORMANCE);
    return TakeShape(performance ? m_pShape->SetShapeIndexedPrimitive(record, state)
                                 : m_pShape->SetShapeIndexedPrimitive2(record, state),
                     state);
}

Quelm3dHandle Quelm3DObject::SetShapeText(_Quelm3dShapeText* text)
{
    if (!m_pShape)
        return 0;
    const Quelm3dHandle child = m_pShape->SetShapeText(text);
    _Quelm3DShapeSetData(child, &m_dataTag);
    // For text the tag goes on the whole hierarchy under the node as well as on the returned
    // child, so its other parts also lead back to this object.
    _Quelm3DForAllShapesInHierarchySetDataPointer(m_pShape->pGetNode(), &m_dataTag);
    if (text && (text->state.flags & QUELM3D_STATE_COLLISION))
        m_nCollision = text->state.collision;
    return child;
}

int Quelm3DObject::GetShapeBBox(float* minX, float* minY, float* minZ, float* maxX, float* maxY, float* maxZ,
                                int shapeOnly)
{
    if (!m_pShape) {
        // Without a shape the box is empty, as a shape without node and geometry gives it.
        Quelm3DShape empty(pGetSessionMgr());
        return empty.GetShapeBBox(minX, minY, minZ, maxX, maxY, maxZ, shapeOnly);
    }
    return m_pShape->GetShapeBBox(minX, minY, minZ, maxX, maxY, maxZ, shapeOnly);
}

int Quelm3DObject::GetBBox(float* minX, float* minY, float* minZ, float* maxX, float* maxY, float* maxZ, int shapeOnly)
{
    GetShapeBBox(minX, minY, minZ, maxX, maxY, maxZ, shapeOnly);
    return 1;
}

// Each axis is maximum minus minimum: with minX -1 and maxX 3 the width is 4. A null pointer skips
// that axis.
int Quelm3DObject::GetBBoxSize(float* x, float* y, float* z, int shapeOnly)
{
    float b[6];
    GetShapeBBox(&b[0], &b[1], &b[2], &b[3], &b[4], &b[5], shapeOnly);
    if (x)
        *x = b[3] - b[0];
    if (y)
        *y = b[4] - b[1];
    if (z)
        *z = b[5] - b[2];
    return 1;
}

// Half the extent is added to the minimum: from -1 to 3 gives -1 + 4 * 0.5 = 1. Like the size,
// this goes through the virtual GetShapeBBox, so an override there changes both.
int Quelm3DObject::GetBBoxCenter(float* x, float* y, float* z, int shapeOnly)
{
    float b[6];
    GetShapeBBox(&b[0], &b[1], &b[2], &b[3], &b[4], &b[5], shapeOnly);
    if (x)
        *x = b[0] + (b[3] - b[0]) * 0.5f;
    if (y)
        *y = b[1] + (b[4] - b[1]) * 0.5f;
    if (z)
        *z = b[2] + (b[5] - b[2]) * 0.5f;
    return 1;
}

int Quelm3DObject::Position3D(float x, float y, float z) { return m_pShape ? m_pShape->Position3D(x, y, z) : 0; }

// sx, sy and sz are passed on as scale factors; no box is measured here. The results of both calls
// are ignored, so 1 comes back even when there is no shape to move.
int Quelm3DObject::PositionAndShrinkWrap(float x, float y, float z, float sx, float sy, float sz)
{
    _Quelm3dScale scale{sx, sy, sz};
    Scale(&scale, 2, 1);
    _Quelm3dTranslation translation{x, y, z};
    Translate(&translation, 1, 1);
    return 1;
}

int Quelm3DObject::GetModelingMatrix(float matrix[4][4])
{
    return m_pShape ? m_pShape->GetModelingMatrix(matrix) : 0;
}

int Quelm3DObject::Translate(_Quelm3dTranslation* translation, unsigned long combine, int local)
{
    return m_pShape ? m_pShape->Translate(translation, combine, local) : 0;
}

int Quelm3DObject::Scale(_Quelm3dScale* scale, unsigned long combine, int local)
{
    return m_pShape ? m_pShape->Scale(scale, combine, local) : 0;
}

int Quelm3DObject::Rotate(_Quelm3dRotation* rotation, unsigned long combine, int local)
{
    return m_pShape ? m_pShape->Rotate(rotation, combine, local) : 0;
}

int Quelm3DObject::RotateRPY(float a, float b, float c, unsigned long combine, int local)
{
    return m_pShape ? m_pShape->RotateRPY(a, b, c, combine, local) : 0;
}

int Quelm3DObject::TransformByMatrix(_Quelm3dMatrix* matrix, unsigned long combine)
{
    return m_pShape ? m_pShape->TransformByMatrix(matrix, combine) : 0;
}

int Quelm3DObject::TransformByIdentity() { return m_pShape ? m_pShape->TransformByIdentity() : 0; }

int Quelm3DObject::SetVertices(unsigned long count, float* vertices)
{
    return m_pShape ? m_pShape->SetVertices(count, vertices) : 0;
}

int Quelm3DObject::GetVertices(unsigned long count, float* vertices)
{
    return m_pShape ? m_pShape->GetVertices(count, vertices) : 0;
}

unsigned long Quelm3DObject::GetNumVertices() { return m_pShape ? m_pShape->GetNumVertices() : 0; }

int Quelm3DObject::Animate(char* text) { return m_pShape ? m_pShape->Animate(text) : 0; }

void Quelm3DObject::ResetUVMatrix()
{
    if (m_pShape)
        m_pShape->ResetUVMatrix();
}

int Quelm3DObject::UVScale(float su, float sv, float cu, float cv, unsigned long combine)
{
    return m_pShape ? m_pShape->UVScale(su, sv, cu, cv, combine) : 0;
}

int Quelm3DObject::UVRotate(float angle, float cu, float cv, unsigned long combine)
{
    return m_pShape ? m_pShape->UVRotate(angle, cu, cv, combine) : 0;
}

int Quelm3DObject::UVTranslate(float tu, float tv, unsigned long combine)
{
    return m_pShape ? m_pShape->UVTranslate(tu, tv, combine) : 0;
}

int Quelm3DObject::TexturizeObject(Quelm3dTextureMap map) { return m_pShape ? m_pShape->TexturizeObject(map) : 0; }

int Quelm3DObject::ChangeDrawMode(Quelm3dDrawMode mode)
{
    if (m_pShape)
        m_pShape->ChangeDrawMode(mode);
    return 1;
}

int Quelm3DObject::ChangeShadingMode(Quelm3dLightSampling mode)
{
    if (m_pShape)
        m_pShape->ChangeShadingMode(mode);
    return 1;
}

// The result is 1 with or without a shape, as in the other Change methods, so it does not show
// whether anything changed.
int Quelm3DObject::ChangeTransparency(float transparency)
{
    if (m_pShape)
        m_pShape->ChangeTransparency(transparency);
    return 1;
}

int Quelm3DObject::ChangeAxisAlignment(Quelm3dAxisAlignment alignment)
{
    if (m_pShape)
        m_pShape->ChangeAxisAlignment(alignment);
    return 1;
}

void Quelm3DObject::NoteTexture(Quelm3dHandle texture)
{
    if (!texture)
        return;
    m_nTextureMovieFrames = _Quelm3DGetTextureNumFrames(texture);
    // One frame is a still picture. With 8 frames, say, the view is flagged to animate textures;
    // the flag is only switched on here, so a later still texture does not clear it.
    if (m_nTextureMovieFrames > 1) {
        if (Quelm3DContainer* view = pGetRenderContainer())
            view->nSetAnimationModeFlagOn(QUELM3D_ANIMATION_TEXTURES);
    }
}

Quelm3dHandle Quelm3DObject::TextureMe(const char* file, const char* key, void* a, void* b)
{
    if (!m_pShape)
        return 0;
    const Quelm3dHandle texture = m_pShape->TextureMe(file, key, a, b);
    NoteTexture(texture);
    return texture;
}

void* Quelm3DObject::CreateSprite(const char* file, const char* key, void* a, void* b)
{
    if (!m_pShape)
        return nullptr;
    Quelm3dHandle texture = 0;
    const Quelm3dHandle sprite = m_pShape->CreateSprite(file, key, a, b, &texture);
    _Quelm3DShapeSetData(sprite, &m_dataTag);
    NoteTexture(texture);
    return nullptr;
}

int Quelm3DObject::Texturize(const char* file, const char* name)
{
    char texture[1024] = {};
    if (m_pShape)
        m_pShape->GetTexture(texture);
    // Swaps the texture only where the present one carries the given name, in any letter case:
    // with Wall.bmp in place, wall.bmp matches and floor.bmp does not. Without a shape the buffer
    // stays empty and no name matches.
    if (name && name[0] && QuelmTextUtil::EqualsIgnoreCase(texture, name))
        TextureMe(file, nullptr, nullptr, nullptr);
    return 1;
}

Quelm3DObject* Quelm3DObject::CheckCollision(_Quelm3dPoint* point)
{
    // The value must be exactly 1: any other, even a non-zero one such as 2, skips the shape's
    // test and gives null.
    return m_nCollision == 1 && m_pShape && m_pShape->CheckCollision(point) ? this : nullptr;
}

int Quelm3DObject::bGetCollision() { return m_nCollision; }
int Quelm3DObject::bSetCollision(int collision) { return m_nCollision = collision; }

// An object with a non-zero title index reports itself; otherwise the question climbs to the
// parent, but only if its class ID is exactly that of the 3D container. Any other parent ends the
// search with null.
QuelmObject* Quelm3DObject::pGetObjectToReport()
{
    if (nGetTitleStrIndex() != 0)
        return this;
    if (auto* parent = dynamic_cast<Quelm3DContainer*>(QkAsContainer(pGetParentContainer()));
        parent && parent->nGetClassID() == QK_CLASSID_3D_CONTAINER)
        return parent->pGetObjectToReport();
    return nullptr;
}

int Quelm3DObject::Spin(float x, float y, float z, unsigned long d, int mode)
{
    // Has to come first, since it creates the animator; the check below covers a failed
    // allocation.
    AddToCache(QUELM_CACHE_ANIMATED, QUELM_ANIMATOR_SPIN);
    if (m_pAnimator)
        m_pAnimator->Spin(x, y, z, d, mode);
    return 1;
}

int Quelm3DObject::ApplyVUEFrame(int frame, Quelm4x4Matrix* matrix, int start, int end, int mode, int reset)
{
    AddToCache(QUELM_CACHE_ANIMATED, QUELM_ANIMATOR_VUE);
    if (m_pAnimator)
        m_pAnimator->ApplyVUEFrame(frame, matrix, start, end, mode, reset);
    return 1;
}

// The animator is created on first use and kept, so a call for one type followed by a call for the
// other marks both on the same animator. An unknown type is refused with 0 before anything is
// created.
int Quelm3DObject::AddToCache(int kind, int animatorType)
{
    if (animatorType != QUELM_ANIMATOR_SPIN && animatorType != QUELM_ANIMATOR_VUE)
        return 0;
    if (!m_pAnimator)
        m_pAnimator = new (std::nothrow) Quelm3DAnimator;
    if (!m_pAnimator)
        return 0;
    m_pAnimator->SetAnimatorTypeFlagOn(animatorType);
    if (QuelmContainerMgr* containers = pGetQuelmContainerMgr())
        containers->AddObjectToCache(this, kind);
    return 1;
}

int Quelm3DObject::AddToProximityEnvMap()
{
    // Environment map and sound share one field and one cache kind: after both calls in turn only
    // the later type remains.
    m_nProximityType = QUELM3D_PROXIMITY_ENVMAP;
    if (QuelmContainerMgr* containers = pGetQuelmContainerMgr())
        containers->AddObjectToCache(this, QUELM_CACHE_PROXIMITY);
    return 1;
}

int Quelm3DObject::AddToProximitySound()
{
    m_nProximityType = QUELM3D_PROXIMITY_SOUND;
    if (QuelmContainerMgr* containers = pGetQuelmContainerMgr())
        containers->AddObjectToCache(this, QUELM_CACHE_PROXIMITY);
    return 1;
}

int Quelm3DObject::AddToProximity(int, float, float, float) { return 1; }
