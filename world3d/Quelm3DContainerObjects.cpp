// A 3D view handled as one 3D object: the object operations passed to its own object or
// down to the objects and nested views inside it; making objects of a kind; which object
// lies under a pixel; what it takes by drag and drop; and data streamed into it.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "kit/QuelmDragDropMgr.h"
#include "kit/QuelmInstantiationMgr.h"
#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmSessionMgr.h"
#include "kit/QuelmStream.h"
#include "kit/QuelmStreamFile.h"
#include "kit/QuelmWindowProc.h"
#include "kit/QuelmVocabulary.h"
#include "world3d/Quelm3DCamera.h"
#include "world3d/Quelm3DContainer.h"
#include "world3d/Quelm3DObject.h"
#include "world3d/Quelm3DShape.h"
#include "world3d/QuelmInline.h"
#include "world3d/QuelmLoadContext.h"
#include "world3d/QuelmVRML.h"

namespace {

// StreamInFile writes data of this type to a work file and then loads it as an object by file
// name.
constexpr UINT kFileTypeModel = 6;
constexpr int kKitTextSize = 1024;  // what the kit's text getters write at most

// With an own object, that object alone; else every nested view (whose own operation
// goes on down) and every plain 3D object child.
template <typename ViewOp, typename ObjectOp>
int Broadcast(Quelm3DContainer* view, ViewOp viewOp, ObjectOp objectOp)
{
    // An own object ends the walk here, so children of such a view do not get the operation from
    // this call.
    if (Quelm3DObject* own = view->pGetOwn3DObject()) {
        objectOp(own);
        return 1;
    }
    for (QuelmObject* child = view->pGetFirstChild(); child; child = child->pGetNextSibling()) {
        // The class ID must match exactly, so a 3D object child with another ID is passed over
        // here, although ToAll takes it. The cast still checks the C++ type, since the ID alone
        // does not prove it.
        if (child->nGetClassID() == QK_CLASSID_3D_CONTAINER) {
            if (auto* nested = dynamic_cast<Quelm3DContainer*>(child))
                viewOp(nested);
        } else if (child->nGetClassID() == QK_CLASSID_3D_OBJECT) {
            if (auto* object = dynamic_cast<Quelm3DObject*>(child))
                objectOp(object);
        }
    }
    return 1;
}

// The own object (once, when it is not also a child), then every child: nested views
// with all they hold, 3D objects of any class.
template <typename ViewOp, typename ObjectOp>
int ToAll(Quelm3DContainer* view, ViewOp viewOp, ObjectOp objectOp)
{
    Quelm3DObject* own = view->pGetOwn3DObject();
    if (own && own->pGetParentContainer() != view)
        objectOp(own);
    for (QuelmObject* child = view->pGetFirstChild(); child; child = child->pGetNextSibling()) {
        if (child->nGetClassID() == QK_CLASSID_3D_CONTAINER) {
            if (auto* nested = dynamic_cast<Quelm3DContainer*>(child))
                viewOp(nested);
        } else if (auto* object = dynamic_cast<Quelm3DObject*>(child)) {
            objectOp(object);
        }
    }
    return 1;
}

// The getters take a bare pointer with no length, so the buffer must hold the longest text they
// write. The extra byte is set to zero afterwards, so a getter that fills all 1024 bytes still
// leaves a terminated string.
std::string TextOf(QuelmObject* object, void (QuelmObject::*getter)(char*))
{
    std::vector<char> text(kKitTextSize + 1, '\0');
    (object->*getter)(text.data());
    text[kKitTextSize] = '\0';
    return text.data();
}

// The cast to unsigned char matters: toupper is undefined for negative values, which a plain char
// can hold for letters outside ASCII.
std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The argument must already be upper case. An extension counts wherever it stands in the name, so
// "ROOM.WRL#DOOR" is accepted as well as "ROOM.WRL".
bool NamesAWorld(const std::string& upper)
{
    for (const char* extension : {".RWX", ".WRZ", ".GZ", ".WRL"}) {
        if (upper.find(extension) != std::string::npos)
            return true;
    }
    return false;
}

}  // namespace

// Broadcast operations.

int Quelm3DContainer::Position3D(float x, float y, float z)
{
    // Each target gets the same three numbers; nothing is offset per child. A nested view runs
    // this method again on its own content.
    return Broadcast(
        this, [&](Quelm3DContainer* v) { v->Position3D(x, y, z); }, [&](Quelm3DObject* o) { o->Position3D(x, y, z); });
}

int Quelm3DContainer::Translate(_Quelm3dTranslation* t, unsigned long combine, int local)
{
    // A null translation is a successful no-op, so the objects further down never see the null
    // pointer. Scale, Rotate and TransformByMatrix keep the same rule.
    if (!t)
        return 1;
    return Broadcast(
        this, [&](Quelm3DContainer* v) { v->Translate(t, combine, local); },
        [&](Quelm3DObject* o) { o->Translate(t, combine, local); });
}

int Quelm3DContainer::Scale(_Quelm3dScale* s, unsigned long combine, int local)
{
    if (!s)
        return 1;
    return Broadcast(
        this, [&](Quelm3DContainer* v) { v->Scale(s, combine, local); },
        [&](Quelm3DObject* o) { o->Scale(s, combine, local); });
}

int Quelm3DContainer::Rotate(_Quelm3dRotation* r, unsigned long combine, int local)
{
    if (!r)
        return 1;
    return Broadcast(
        this, [&](Quelm3DContainer* v) { v->Rotate(r, combine, local); },
        [&](Quelm3DObject* o) { o->Rotate(r, combine, local); });
}

int Quelm3DContainer::RotateRPY(float a, float b, float c, unsigned long combine, int local)
{
    return Broadcast(
        this, [&](Quelm3DContainer* v) { v->RotateRPY(a, b, c, combine, local); },
        [&](Quelm3DObject* o) { o->RotateRPY(a, b, c, combine, local); });
}

int Quelm3DContainer::Spin(float x, float y, float z, unsigned long d, int mode)
{
    return Broadcast(
        this, [&](Quelm3DContainer* v) { v->Spin(x, y, z, d, mode); },
        [&](Quelm3DObject* o) { o->Spin(x, y, z, d, mode); });
}

int Quelm3DContainer::Animate(char* text)
{
    // The same text pointer goes to the targets one after another, so a target that wrote into it
    // would change what the next one reads.
    return Broadcast(this, [&](Quelm3DContainer* v) { v->Animate(text); }, [&](Quelm3DObject* o) { o->Animate(text); });
}

int Quelm3DContainer::TransformByMatrix(_Quelm3dMatrix* m, unsigned long combine)
{
    if (!m)
        return 1;
    return Broadcast(
        this, [&](Quelm3DContainer* v) { v->TransformByMatrix(m, combine); },
        [&](Quelm3DObject* o) { o->TransformByMatrix(m, combine); });
}

int Quelm3DContainer::TransformByIdentity()
{
    return Broadcast(this, [](Quelm3DContainer* v) { v->TransformByIdentity(); },
                     [](Quelm3DObject* o) { o->TransformByIdentity(); });
}

// Operations of the own object alone.

int Quelm3DContainer::SetVertices(unsigned long count, float* v)
{
    // The result is 1 with or without an own object, so it does not tell whether vertices were
    // set.
    if (m_pOwn3DObject)
        m_pOwn3DObject->SetVertices(count, v);
    return 1;
}

int Quelm3DContainer::GetVertices(unsigned long count, float* v)
{
    // Without an own object the caller's buffer stays untouched and the result is still 1. Ask
    // GetNumVertices first, which gives 0 in that case.
    if (m_pOwn3DObject)
        m_pOwn3DObject->GetVertices(count, v);
    return 1;
}

unsigned long Quelm3DContainer::GetNumVertices() { return m_pOwn3DObject ? m_pOwn3DObject->GetNumVertices() : 0; }

void Quelm3DContainer::ResetUVMatrix()
{
    if (m_pOwn3DObject)
        m_pOwn3DObject->ResetUVMatrix();
}

int Quelm3DContainer::UVScale(float su, float sv, float cu, float cv, unsigned long combine)
{
    // Unlike the vertex calls, the UV calls return 0 when there is no own object, and otherwise
    // pass on the object's own result.
    return m_pOwn3DObject ? m_pOwn3DObject->UVScale(su, sv, cu, cv, combine) : 0;
}

int Quelm3DContainer::UVRotate(float angle, float cu, float cv, unsigned long combine)
{
    return m_pOwn3DObject ? m_pOwn3DObject->UVRotate(angle, cu, cv, combine) : 0;
}

int Quelm3DContainer::UVTranslate(float tu, float tv, unsigned long combine)
{
    return m_pOwn3DObject ? m_pOwn3DObject->UVTranslate(tu, tv, combine) : 0;
}

// Appearance: the own object and everything inside.

int Quelm3DContainer::ChangeDrawMode(Quelm3dDrawMode mode)
{
    // For a nested view the lambda calls this same method, which starts ToAll again there, so the
    // mode reaches its own object and children at any depth.
    return ToAll(this, [&](Quelm3DContainer* v) { v->ChangeDrawMode(mode); },
                 [&](Quelm3DObject* o) { o->ChangeDrawMode(mode); });
}

int Quelm3DContainer::ChangeShadingMode(Quelm3dLightSampling mode)
{
    return ToAll(this, [&](Quelm3DContainer* v) { v->ChangeShadingMode(mode); },
                 [&](Quelm3DObject* o) { o->ChangeShadingMode(mode); });
}

int Quelm3DContainer::ChangeTransparency(float transparency)
{
    return ToAll(this, [&](Quelm3DContainer* v) { v->ChangeTransparency(transparency); },
                 [&](Quelm3DObject* o) { o->ChangeTransparency(transparency); });
}

int Quelm3DContainer::ChangeAxisAlignment(Quelm3dAxisAlignment alignment)
{
    return ToAll(this, [&](Quelm3DContainer* v) { v->ChangeAxisAlignment(alignment); },
                 [&](Quelm3DObject* o) { o->ChangeAxisAlignment(alignment); });
}

// Textures.

Quelm3dHandle Quelm3DContainer::TextureMe(const char* file, const char* key, void* a, void* b)
{
    // Only the own shape's texture is returned. Handles made for children are dropped, so 0 can
    // come back although children were textured.
    Quelm3dHandle texture = 0;
    if (Quelm3DShape* shape = m_pOwn3DObject ? m_pOwn3DObject->pGetShape() : nullptr)
        texture = shape->TextureMe(file, key, a, b);
    for (QuelmObject* child = pGetFirstChild(); child; child = child->pGetNextSibling()) {
        if (child->nGetClassID() == QK_CLASSID_3D_CONTAINER) {
            if (auto* nested = dynamic_cast<Quelm3DContainer*>(child))
                nested->TextureMe(file, key, a, b);
        } else if (auto* object = dynamic_cast<Quelm3DObject*>(child)) {
            object->TextureMe(file, key, a, b);
        }
    }
    return texture;
}

int Quelm3DContainer::Texturize(const char* file, const char*)
{
    // The second argument is ignored and the texture handle is discarded; the fixed result of 1
    // says nothing about whether a texture was found.
    TextureMe(file, nullptr, nullptr, nullptr);
    return 1;
}

void* Quelm3DContainer::CreateSprite(const char* file, const char* key, void* a, void* b)
{
    // The sprite is made through the own object's shape, so a view without one stops here and its
    // children are not tried.
    Quelm3DShape* shape = m_pOwn3DObject ? m_pOwn3DObject->pGetShape() : nullptr;
    if (!shape)
        return nullptr;
    // CreateSprite hands the texture back through this variable. It starts at 0 so that the test
    // below can tell that none was delivered.
    Quelm3dHandle texture = 0;
    const Quelm3dHandle sprite = shape->CreateSprite(file, key, a, b, &texture);
    // A pick on the sprite finds this view.
    _Quelm3DShapeSetData(sprite, &m_dataTag);
    if (texture) {
        // The object is told the texture's frame count, and its answer decides about animation. A
        // still image with one frame leaves the mode alone, while a movie with 8 frames turns it
        // on.
        const int frames = m_pOwn3DObject->nSetTextureMovieFrames(_Quelm3DGetTextureNumFrames(texture));
        if (frames > 1) {
            // The flag goes to the view that owns the paint window, which for a nested view is
            // another container than this one.
            if (Quelm3DContainer* view = pGetRenderContainer())
                view->nSetAnimationModeFlagOn(QUELM3D_ANIMATION_TEXTURES);
        }
    }
    return nullptr;
}

// Size and place.

int Quelm3DContainer::PositionAndShrinkWrap(float x, float y, float z, float width, float height, float depth)
{
    if (m_pOwn3DObject) {
        float size[3] = {};
        GetBBoxSize(&size[0], &size[1], &size[2], 0);
        const float wanted[3] = {width, height, depth};
        // The own object is given scale factors, not sizes. With a box of 2 x 4 x 0 and a wanted
        // size of 10 x 10 x 10 the factors are 5, 2.5 and 1. An axis without extent keeps 1, which
        // avoids a division by zero.
        float factor[3] = {1.0f, 1.0f, 1.0f};
        for (int i = 0; i < 3; ++i) {
            if (size[i] > 0)
                factor[i] = wanted[i] / size[i];
        }
        m_pOwn3DObject->PositionAndShrinkWrap(x, y, z, factor[0], factor[1], factor[2]);
        return 1;
    }
    for (QuelmObject* child = pGetFirstChild(); child; child = child->pGetNextSibling()) {
        if (child->nGetClassID() == QK_CLASSID_3D_CONTAINER) {
            if (auto* nested = dynamic_cast<Quelm3DContainer*>(child))
                nested->PositionAndShrinkWrap(x, y, z, width, height, depth);
        } else if (child->nGetClassID() == QK_CLASSID_3D_OBJECT) {
            if (auto* object = dynamic_cast<Quelm3DObject*>(child))
                object->PositionAndShrinkWrap(x, y, z, width, height, depth);
        }
    }
    return 1;
}

// Making objects.

QuelmObject* Quelm3DContainer::InstantiateObject(int kind, QuelmObject* after, char* title, char* file)
{
    // Kinds 1 and 3 to 10 are handled here as 3D objects. Kind 2 is left out of that range, and
    // like other kinds it goes to the base class unless it equals the 3D container's class ID.
    const bool worldObject = kind == 1 || (kind >= 3 && kind <= 10);
    if (!worldObject && kind != static_cast<int>(QK_CLASSID_3D_CONTAINER))
        return QuelmContainer::InstantiateObject(kind, after, title, file);
    QuelmInstantiationMgr* factory = pGetQuelmInstantiationMgr();
    QuelmObject* object = factory ? factory->NewObject(kind, "", this, after) : nullptr;
    if (!object)
        return nullptr;
    // The file is set before InitShape runs below, so the object already knows its file when its
    // shape is set up.
    if (file)
        object->SetFile(file);
    if (!worldObject) {
        if (title)
            object->SetTitle(title);
        object->SetStyleFlagOn(QUELM_STYLE_PLACED);
        // Only an object that really is a 3D view gets a shape; anything else the factory delivers
        // is still returned, without this step.
        if (auto* nested = dynamic_cast<Quelm3DContainer*>(object))
            nested->InitShape(0);
        return object;
    }
    // A 3D object keeps no title of the caller's.
    object->SetStyleFlagOn(QUELM_STYLE_PLACED);
    if (auto* world = dynamic_cast<Quelm3DObject*>(object))
        world->InitShape(0);
    return object;
}

QuelmObject* Quelm3DContainer::InstantiateObjectEx(int kind, QuelmObject* after, char* title, char* file,
                                                   unsigned long flags)
{
    // The flags reach the factory only for a scene. For other kinds they are dropped and the call
    // equals InstantiateObject.
    if (kind == QK_KIND_SCENE) {
        QuelmInstantiationMgr* factory = pGetQuelmInstantiationMgr();
        return factory ? factory->NewObjectEx(QK_KIND_SCENE, "", this, after, static_cast<uint32_t>(flags)) : nullptr;
    }
    return InstantiateObject(kind, after, title, file);
}

// Picking.

void Quelm3DContainer::ChildObjectFromPoint(POINT* point, OBJECTFROMPOINTSTRUCT* result, unsigned char, unsigned int)
{
    if (!result)
        return;
    *result = OBJECTFROMPOINTSTRUCT{this, 1, 0};
    // The result already names this view, so each early return from here on reports the view
    // itself as what lies under the point.
    Quelm3DCamera* camera = pGetCurrentCamera();
    if (!point || !camera)
        return;
    // The pick wants coordinates inside the margins: with a left margin of 20, a point at x = 120
    // is picked at 100.
    _Quelm3dPick pick{};
    _Quelm3DPickScene(pGetCurrentScene(), static_cast<int>(point->x - nGetLeftMargin()),
                      static_cast<int>(point->y - nGetTopMargin()), camera->GetCameraHandle(), &pick);
    if (pick.hit != 1)
        return;
    // Only a shape that names an object or a view leads anywhere; no data, a shape's own
    // tag or a foreign pointer count as nothing hit.
    void* data = _Quelm3DShapeGetData(pick.shape);
    // Shape data is a bare pointer, so both lookups must recognise it before it is used. The
    // object lookup comes first; the view lookup covers tags such as the one CreateSprite puts on
    // its sprite.
    QuelmObject* object = Quelm3DObjectFromShapeData(data);
    if (!object)
        object = Quelm3DContainerFromShapeData(data);
    if (!object)
        return;
    // An image map: the point hit replaces what follows the '?', a tail after a blank stays.
    std::string url = TextOf(object, &QuelmObject::GetURL);
    // With a hit at (1, 0, -2.5), "map?7,7 top" becomes "map?1.000000,0.000000,-2.500000 top". A
    // URL without a '?' is left as it is.
    if (const size_t mark = url.find('?'); mark != std::string::npos) {
        std::string tail;
        // The tail is cut from the blank itself, so the separator is kept. A blank that ends the
        // URL has nothing behind it and is dropped.
        if (const size_t blank = url.find(' ', mark); blank != std::string::npos && blank + 1 < url.size())
            tail = url.substr(blank);
        // The longest float printed by %f takes 47 characters with its sign, so three of them with
        // the '?', two commas and the terminator need 145 bytes. snprintf also stops at the
        // buffer's end.
        char coordinates[160];
        std::snprintf(coordinates, sizeof coordinates, "?%f,%f,%f", pick.x, pick.y, pick.z);
        url = url.substr(0, mark) + coordinates + tail;
        // Picking changes the object: the new URL stays on it. The '?' is kept, so the next pick
        // replaces these coordinates instead of adding more.
        object->SetURL(url.data());
    }
    result->object = object;
}

// Drag and drop.

LONG Quelm3DContainer::DragEnter(QuelmObject*, ULONG, POINT*, ULONG*) { return 0; }

LONG Quelm3DContainer::DragOver(ULONG, POINT*, ULONG*)
{
    // The answer is not used here and the effect is left untouched; Drop asks again before it
    // takes anything.
    WillIAcceptTheDraggedObjects();
    return 0;
}

LONG Quelm3DContainer::DragLeave() { return 0; }

LONG Quelm3DContainer::Drop(QuelmObject*, ULONG, POINT*, ULONG*)
{
    QuelmDragDropMgr* drags = pGetQuelmDragDropMgr();
    QuelmObject* dragged = drags ? drags->pGetDraggedObject() : nullptr;
    // Leaving here, like the other ways out of Drop, returns 0, so the caller cannot read from the
    // result whether something was taken.
    if (!dragged || !WillIAcceptTheDraggedObjects())
        return 0;
    Quelm3DCamera* camera = pGetCurrentCamera();
    if (!camera)
        return 0;
    const unsigned int id = dragged->nGetClassID();
    // This tests one bit, so it admits any class whose ID carries it, whereas the attribute test
    // further down wants one exact ID.
    if (id & QK_CLASSBIT_FILE) {
        // The file name has priority; the URL is read only when the object names no file.
        std::string name = TextOf(dragged, &QuelmObject::GetFile);
        if (name.empty())
            name = TextOf(dragged, &QuelmObject::GetURL);
        // The tests for image and world names use this upper-case copy. The original spelling is
        // kept in name for InsertInline.
        std::string upper = Upper(name);
        if (IsImageFormatSupported(upper.data())) {
            camera->SetBackdrop(upper.c_str(), 0, 0, 0);
            Render(0, nullptr, nullptr);
        } else if (NamesAWorld(upper)) {
            // Ten speed units from the camera towards the plane z = 0.
            float p[3] = {};
            camera->GetPosition(&p[0], &p[1], &p[2]);
            // With a speed of 0.5, a camera at z = 8 puts the world at 3, and one at -8 puts it at
            // -3. The step is not clamped: from z = 2 it ends at -3, beyond the plane. A camera
            // exactly at 0 counts as positive and gives -5.
            const float z = p[2] < 0 ? p[2] + 10 * m_fNavigationSpeed : p[2] - 10 * m_fNavigationSpeed;
            InsertInline(name.c_str(), "", this, p[0], p[1], z, 0, 0, 0, 10.0f, 10.0f, 10.0f, 0);
            Render(0, nullptr, nullptr);
        }
    }
    if (id == QK_CLASSID_ATTRIBUTE) {
        // The attribute carries one of the resource manager's brushes; a number that names
        // no brush changes nothing.
        QuelmResourceMgr* resources = pGetQuelmResourceMgr();
        // The value is pointer-sized, so its range is checked before the cast to int. Otherwise a
        // large 64-bit value could be cut down to the number of some existing brush.
        const LONG_PTR brush = dragged->lGetResponderParam1();
        if (resources && brush >= 0 && brush <= INT32_MAX && resources->hGetBrush(static_cast<int>(brush))) {
            const COLORREF colour = resources->GetBrushColor(static_cast<int>(brush));
            // The channels run from 0 to 255 and the camera is given fractions of 1, so 51 becomes
            // 0.2 and 255 becomes 1.
            camera->SetBackColor(GetRValue(colour) / 255.0f, GetGValue(colour) / 255.0f, GetBValue(colour) / 255.0f);
            // The backdrop is cleared on the camera and also through its handle, so that an
            // earlier image does not stay in front of the new colour.
            camera->SetBackdrop(nullptr, 0, 0, 0);
            _Quelm3DDestroyCameraBackdrop(camera->GetCameraHandle());
            Render(0, nullptr, nullptr);
        }
    }
    return 0;
}

// A layout request leaves the children where they are; the four numbers are ignored.
void Quelm3DContainer::ArrangeChildren(int, int, int, int) {}

// Hiding and showing the whole view in 3D.

int Quelm3DContainer::HideObject()
{
    // The state flag makes hiding repeatable: a second call returns before it touches the own
    // object again.
    if (nGetState() & QUELM_STATE_NOTSHOWN)
        return 1;
    if (m_pOwn3DObject)
        m_pOwn3DObject->HideObject();
    SetStateFlagOn(QUELM_STATE_NOTSHOWN);
    return 1;
}

int Quelm3DContainer::ShowObject()
{
    // Only a hidden view goes on. Without this test, showing a visible view would attach its shape
    // a second time.
    if (!(nGetState() & QUELM_STATE_NOTSHOWN))
        return 1;
    // Showing puts the shape back into the scene graph: under the shape of the parent view's own
    // object if there is one, else straight into the current scene. A view without an own shape
    // only has its flag cleared.
    if (Quelm3DShape* shape = m_pOwn3DObject ? m_pOwn3DObject->pGetShape() : nullptr) {
        Quelm3DContainer* parent = ParentView();
        Quelm3DObject* parentObject = parent ? parent->pGetOwn3DObject() : nullptr;
        if (parentObject && parentObject->pGetShape())
            _Quelm3DShapeAddChild(parentObject->pGetShape()->pGetNode(), shape->pGetNode());
        else
            _Quelm3DAddShapeToScene(pGetCurrentScene(), shape->pGetNode());
    }
    SetStateFlagOff(QUELM_STATE_NOTSHOWN);
    return 1;
}

// Streamed data.

int Quelm3DContainer::StreamInFile(ULONG fileType, QuelmStream* stream)
{
    // These types are parsed straight from the stream, and the reader's result is returned.
    // InitVRML is called first, with an empty path if there is no resource manager.
    if (fileType == QUELM_FILETYPE_VRML10 || fileType == QUELM_FILETYPE_INVENTOR || fileType == QUELM_FILETYPE_GZIP) {
        QuelmResourceMgr* resources = pGetQuelmResourceMgr();
        InitVRML(resources ? resources->szGetDataPath() : "");
        return nReadVrmlFromMemory(this, stream);
    }
    if (fileType == kFileTypeModel) {
        // The model goes through a work file of the session, reused by name.
        QuelmResourceMgr* resources = pGetQuelmResourceMgr();
        // The name is fixed, so each model streamed in uses the same file. Without a resource
        // manager the path is empty and the name is relative to the current directory.
        std::string file = std::string(resources ? resources->szGetWorkPath() : "") + "tesquibo.rwx";
        auto* work = new (std::nothrow) QuelmStreamFile();
        if (work) {
            // Data is copied only when the file opened and a stream was given. The work stream is
            // deleted before the file name is handed on to build the object.
            if (work->Open(file.data(), QUELM_OF_READWRITE | QUELM_OF_CREATE, 0) && stream)
                stream->Copy(work);
            delete work;
        }
        // The title parameter is a non-const char pointer, which a string literal cannot be passed
        // to, hence this small writable array.
        char empty[] = "";
        InstantiateObjectEx(1, nullptr, empty, file.data(), 1);
        Render(0, nullptr, nullptr);
        return 1;
    }
    return QuelmContainer::StreamInFile(fileType, stream);
}

int Quelm3DContainer::StreamInline(QuelmStream* stream, char* url, char* dataName)
{
    if (url && stream) {
        const UINT type = stream->uGetFileType();
        // The data is accepted if its type, an extension in its URL or the image check says so.
        // The first match settles it, and the image check is then skipped.
        bool known = type == QUELM_FILETYPE_VRML10 || type == QUELM_FILETYPE_GZIP || type == QUELM_FILETYPE_INVENTOR;
        // strstr respects case, so only all-upper and all-lower spellings match: ".WAV" and ".wav"
        // do, ".Wav" does not. The match may stand anywhere in the URL.
        for (const char* extension : {".WAV", ".wav", ".MID", ".mid", ".VUE", ".vue"})
            known = known || std::strstr(url, extension) != nullptr;
        known = known || IsImageFormatSupported(url);
        if (known) {
            // The build pumps messages: the view may be gone when it returns.
            const HWND window = hwndGetPaintWindow();
            // After this call no member may be used until the window is known to exist. That is
            // why the handle was copied to a local variable beforehand.
            nReadVRMLInlineNode(url, stream, this, dataName);
            if (window && IsWindow(window))
                Render(0, nullptr, nullptr);
            return 1;
        }
        // Data this view cannot use ends the URL's requests, and the queue goes on.
        nRidVRMLInlineNode(url);
    }
    // Reached with a null URL or stream, or with data that was not recognised; the base class then
    // decides the result.
    return QuelmContainer::StreamInline(stream, url, dataName);
}

Quelm3DContainer* Quelm3DContainer::AddInlineObject(char* url, char* anchorURL, Quelm3DContainer* target, float px,
                                                    float py, float pz, float rx, float ry, float rz, float sx,
                                                    float sy, float sz, int showBox)
{
    // This passes its arguments on unchanged to InsertInline, the same routine that Drop uses for
    // a dropped world.
    return InsertInline(url, anchorURL, target, px, py, pz, rx, ry, rz, sx, sy, sz, showBox);
}

// The view that owns the window this one paints in: the top view for a nested one.
Quelm3DContainer* Quelm3DContainer::pGetRenderContainer()
{
    // The result is null when there is no paint window or when its container is not a 3D view, so
    // callers must test it, as CreateSprite does.
    HWND window = hwndGetPaintWindow();
    return window ? dynamic_cast<Quelm3DContainer*>(QkAsContainer(QkObjectFromWindow(window))) : nullptr;
}

// A titled nested view reports itself; the top view never does.
QuelmObject* Quelm3DContainer::pGetObjectToReport()
{
    Quelm3DContainer* parent = ParentView();
    if (!parent)
        return nullptr;
    // The index is checked first, so the text is fetched only when a title is set; an empty text
    // counts as untitled.
    if (nGetTitleStrIndex() != 0 && !TextOf(this, &QuelmObject::GetTitle).empty())
        return this;
    // An untitled view leaves the answer to its parent. If B without a title sits in titled A, B
    // reports A; if no view on the way up has a title, the top view ends the climb with null.
    return parent->pGetObjectToReport();
}
