// An object of a 3D world: a desktop object with one Quelm3DShape that carries its
// renderer node and geometry. Shapes from the world, cameras, lights, viewpoints and
// sounds all derive from it.
#pragma once

#include <string>

#include "kit/QkExport.h"
#include "kit/QuelmObject.h"
#include "world3d/Quelm3DShapeData.h"
#include "world3d/Quelm3DTypes.h"

class Quelm3DShape;
class Quelm3DAnimator;
class Quelm3DContainer;
class QuelmBalloon;
class Quelm4x4Matrix;

// Proximity types.
constexpr int QUELM3D_PROXIMITY_SOUND = 4;
constexpr int QUELM3D_PROXIMITY_ENVMAP = 5;

// Detail levels.
constexpr int QUELM3D_DETAIL_HIGH = 2;

// Mouse move mode: the right button turns the object.
constexpr int QUELM3D_MOUSE_ROTATE_OBJECT = 0x20;

// The 3D objects' pop-up menu and the cursor over objects with a URL.
constexpr int QUELM3D_OBJECT_MENU = 32000;
constexpr const char* QUELM3D_HAND_CURSOR = "SPIDERHANDCURSOR";

// The click report a released left button sends the frame with WM_COMMAND 62001.
struct Quelm3DClickReport {
    const char* title;
    int32_t message;  // 0x202, WM_LBUTTONUP
};

class QK_EXPORT Quelm3DObject : public QuelmObject {
public:
    Quelm3DObject(unsigned int classID, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager);
    // Copies the desktop object; none of the source's shape, animator or balloon.
    Quelm3DObject(QuelmObject* source, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager);
    ~Quelm3DObject() override;

    QuelmObject* Clone(QuelmContainer* parent, QuelmObject* after) override;
    void AbsorbAttributes(QuelmObject* source, int flag) override;
    void Render(int mode, HDC dc, RECT* rect) override;

    // What the user meets in a 3D view: mouse, menu 32000, tips, the hand cursor, drops
    // of image files, opening the URL and the animation tick.
    LRESULT MessageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    int nGetObjectMenuID() override;
    HCURSOR hGetObjectCursor() override;
    void Open(int openMethod, int p2, int p3, int p4, RECT* rect) override;
    QuelmObject* OpenObjectMenu(char* menuFile, int x, int y, int unused) override;
    void MouseEnter(HWND window, LONG x, LONG y, USHORT keys) override;
    void MouseLeave(HWND window, LONG x, LONG y, USHORT keys) override;
    LONG DragEnter(QuelmObject* dataObject, ULONG keys, POINT* point, ULONG* effect) override;
    LONG DragOver(ULONG keys, POINT* point, ULONG* effect) override;
    LONG DragLeave() override;
    LONG Drop(QuelmObject* dataObject, ULONG keys, POINT* point, ULONG* effect) override;
    void CheckProximity() override;
    void CheckAnimator() override;

    // Operations added by 3D objects, in slot order.
    void RenderTip(char* text, int flags) override;
    virtual int SetDetailLevel(int level);
    virtual int SetDrawMode(Quelm3dDrawMode mode);
    virtual int SetAxisAlignment(Quelm3dAxisAlignment alignment);
    virtual Quelm3DContainer* pGetRenderContainer();
    virtual int HandleLButtonDown(HWND window, LONG x, LONG y, USHORT keys);
    virtual int HandleRButtonDown(HWND window, LONG x, LONG y, USHORT keys);
    virtual int HandleLButtonUp(HWND window, LONG x, LONG y, USHORT keys);
    virtual int HandleRButtonUp(HWND window, LONG x, LONG y, USHORT keys);
    virtual int HandleMouseMove(HWND window, LONG x, LONG y, USHORT keys);
    virtual Quelm3DShape* InitShape(unsigned int flags);
    virtual Quelm3dHandle DestroyShape();
    virtual Quelm3dHandle SetShapeCone(int parts, float bottomRadius, float height, _Quelm3dState* state);
    virtual Quelm3dHandle SetShapeText(_Quelm3dShapeText* text);
    virtual Quelm3dHandle SetShapeCube(float width, float height, float depth, _Quelm3dState* state);
    virtual Quelm3dHandle SetShapeCylinder(int parts, float radius, float height, _Quelm3dState* state);
    virtual Quelm3dHandle SetShapeSphere(float radius, _Quelm3dState* state);
    virtual Quelm3dHandle SetShapeIndexedPrimitive(_Quelm3dShapeIndexedPrimitive* record, _Quelm3dState* state);
    virtual Quelm3dHandle SetShapeElevationGrid(_Quelm3dShapeElevationGrid* grid, _Quelm3dState* state);
    virtual Quelm3dHandle SetShapeIndexedLineSet(_Quelm3dShapeIndexedPrimitive* record, _Quelm3dState* state);
    virtual Quelm3dHandle SetShapePointSet(_Quelm3dShapeIndexedPrimitive* record, _Quelm3dState* state);
    virtual int GetShapeBBox(float* minX, float* minY, float* minZ, float* maxX, float* maxY, float* maxZ,
                             int shapeOnly);
    virtual int GetBBox(float* minX, float* minY, float* minZ, float* maxX, float* maxY, float* maxZ, int shapeOnly);
    virtual int GetBBoxSize(float* x, float* y, float* z, int shapeOnly);
    virtual int GetBBoxCenter(float* x, float* y, float* z, int shapeOnly);
    virtual int Position3D(float x, float y, float z);
    virtual int PositionAndShrinkWrap(float x, float y, float z, float sx, float sy, float sz);
    virtual int GetModelingMatrix(float matrix[4][4]);
    virtual int Translate(_Quelm3dTranslation* translation, unsigned long combine, int local);
    virtual int Scale(_Quelm3dScale* scale, unsigned long combine, int local);
    virtual int Rotate(_Quelm3dRotation* rotation, unsigned long combine, int local);
    virtual int RotateRPY(float a, float b, float c, unsigned long combine, int local);
    virtual int TransformByMatrix(_Quelm3dMatrix* matrix, unsigned long combine);
    virtual int TransformByIdentity();
    virtual int SetVertices(unsigned long count, float* vertices);
    virtual int GetVertices(unsigned long count, float* vertices);
    virtual unsigned long GetNumVertices();
    virtual int Spin(float x, float y, float z, unsigned long d, int mode);
    virtual int ApplyVUEFrame(int frame, Quelm4x4Matrix* matrix, int start, int end, int mode, int reset);
    virtual int Animate(char* text);
    virtual void ResetUVMatrix();
    virtual int UVScale(float su, float sv, float cu, float cv, unsigned long combine);
    virtual int UVRotate(float angle, float cu, float cv, unsigned long combine);
    virtual int UVTranslate(float tu, float tv, unsigned long combine);
    virtual void HandleInitMenu(HMENU menu);
    virtual Quelm3dHandle TextureMe(const char* file, const char* key, void* a, void* b);
    virtual int Texturize(const char* file, const char* name);
    virtual int TexturizeObject(Quelm3dTextureMap map);
    virtual void* CreateSprite(const char* file, const char* key, void* a, void* b);
    virtual int ChangeDrawMode(Quelm3dDrawMode mode);
    virtual int ChangeShadingMode(Quelm3dLightSampling mode);
    virtual int ChangeTransparency(float transparency);
    virtual int ChangeAxisAlignment(Quelm3dAxisAlignment alignment);
    virtual Quelm3DObject* CheckCollision(_Quelm3dPoint* point);
    virtual int bGetCollision();
    virtual int bSetCollision(int collision);
    virtual int HideObject();
    virtual int ShowObject();
    virtual QuelmObject* pGetObjectToReport();
    virtual int AddToProximityEnvMap();
    virtual int AddToProximitySound();
    virtual int AddToProximity(int kind, float x, float y, float z);
    virtual int AddToCache(int kind, int animatorType);

    Quelm3DShape* pGetShape() const { return m_pShape; }
    Quelm3DAnimator* pGetAnimator() const { return m_pAnimator; }
    QuelmBalloon* pSetBalloon(QuelmBalloon* balloon) { return m_pBalloon = balloon; }
    QuelmBalloon* pGetBalloon() const { return m_pBalloon; }
    int nSetDetailLevel(int level) { return m_nDetailLevel = level; }
    int nGetDetailLevel() const { return m_nDetailLevel; }
    long lSetClassFlagOn(long flags) { return m_lClassFlags |= static_cast<int32_t>(flags); }
    long lSetClassFlagOff(long flags) { return m_lClassFlags &= ~static_cast<int32_t>(flags); }
    long lGetClassFlags() const { return m_lClassFlags; }
    int nSetMouseMoveModeFlagOn(int flags) { return m_nMouseMoveMode |= flags; }
    int nSetMouseMoveModeFlagOff(int flags) { return m_nMouseMoveMode &= ~flags; }
    int nSetMouseMoveMode(int mode) { return m_nMouseMoveMode = mode; }
    int nGetMouseMoveMode() const { return m_nMouseMoveMode; }
    int nSetAnimationModeFlagOn(int flags) { return m_nAnimationMode |= flags; }
    int nSetAnimationModeFlagOff(int flags) { return m_nAnimationMode &= ~flags; }
    int nSetAnimationMode(int mode) { return m_nAnimationMode = mode; }
    int nGetAnimationMode() const { return m_nAnimationMode; }
    int nSetAccelerationModeFlagOn(int flags) { return m_nAccelerationMode |= flags; }
    int nSetAccelerationModeFlagOff(int flags) { return m_nAccelerationMode &= ~flags; }
    int nSetAccelerationMode(int mode) { return m_nAccelerationMode = mode; }
    int nGetAccelerationMode() const { return m_nAccelerationMode; }
    int nSetTextureMovieFrames(int frames) { return m_nTextureMovieFrames = frames; }
    int nGetTextureMovieFrames() const { return m_nTextureMovieFrames; }
    // Proximity types are values, not bits: the new one replaces the old.
    int nSetProximityTypeFlagOn(int type) { return m_nProximityType = type; }
    int nGetProximityType() const { return m_nProximityType; }
    int nGetDrawMode() const { return m_nDrawMode; }
    void* AddAnimationTextures(void* p) { return p; }
    // The tag this object hands the renderer as the user pointer of its shapes.
    Quelm3DDataTag* pGetDataTag() { return &m_dataTag; }

protected:
    // The renderer shape of the object's geometry, 0 without one.
    Quelm3dHandle RendererShape() const;
    // Marks a new geometry shape as this object's and takes its collision value.
    Quelm3dHandle TakeShape(Quelm3dHandle shape, const _Quelm3dState* state);
    // Counts the frames of a new texture; an animated one marks the render container.
    void NoteTexture(Quelm3dHandle texture);

private:
    // Hangs the node where InitShape puts it: the file model in the scene, else in the
    // scene of the container that made it, else under the container's own object.
    void PlaceNode(bool fromFile);

    Quelm3DShape* m_pShape = nullptr;
    int32_t m_nProximityType = 0;
    Quelm3DAnimator* m_pAnimator = nullptr;
    int32_t m_lClassFlags = 0;
    QuelmBalloon* m_pBalloon = nullptr;
    int32_t m_nDetailLevel = QUELM3D_DETAIL_HIGH;
    int32_t m_nDrawMode = 0;
    int32_t m_nMouseMoveMode = 0;
    int32_t m_nAnimationMode = 0;
    int32_t m_nAccelerationMode = 0;
    int32_t m_nTextureMovieFrames = 0;
    int32_t m_nCollision = 0;
    // Set by HideObject, cleared by ShowObject: a shown node is never placed twice.
    bool m_bHidden = false;
    Quelm3DDataTag m_dataTag{Quelm3DDataKind::Object, this};
};

// Removes every entry that stands for the object from the container manager's caches
// of proximity (7) and animated (8) objects, leaving the object itself alone.
QK_EXPORT void Quelm3DLeaveObjectCaches(QuelmObject* object);
// A lasting copy of a URL posted with a message: each stays where it is for the library's
// life (one per distinct text), so a message still waiting in the queue never reads a text
// that a later post replaced.
QK_EXPORT const char* Quelm3DKeptURL(const std::string& url);
