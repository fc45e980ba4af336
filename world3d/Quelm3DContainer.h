// The 3D viewer container: shows a world through the renderer instead of icons. It owns
// the world's lists of lights, cameras, scenes, viewpoints and annotations, knows its
// current camera and scene, and keeps the navigation and heads-up display settings.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "kit/QkExport.h"
#include "kit/QuelmContainer.h"
#include "world3d/Quelm3DShapeData.h"
#include "world3d/Quelm3DTypes.h"

class Quelm3DObject;
class Quelm3DShape;
class Quelm3DLight;
class Quelm3DCamera;
class Quelm3DScene;
class Quelm3DViewPoint;
class Quelm3DSound;
class QuelmBalloon;
class QuelmChatMessageHandler;
struct QuelmVUELine;

// Navigation modes.
constexpr int QUELM3D_NAV_WALK = 0;
constexpr int QUELM3D_NAV_FLY = 1;
constexpr int QUELM3D_NAV_POINT = 2;
constexpr int QUELM3D_NAV_AUTHOR = 3;

// Animation mode: the world has textures of more than one frame.
constexpr int QUELM3D_ANIMATION_TEXTURES = 0x400;

// Proximity type of a container that is a proximity object of its own.
constexpr int QUELM3D_PROXIMITY_CONTAINER = 1;

// The control IDs of the frame's bars.
constexpr UINT QUELM3D_NAVIGATION_BAR = 61120;
constexpr UINT QUELM3D_CHAT_BAR = 61121;

// The timer field's value when the view has no timer; every timer ID differs from it.
constexpr int QUELM3D_NO_TIMER = -1;

constexpr int QUELM3D_GAUGE_PARSE = 0;
constexpr int QUELM3D_GAUGE_RENDER = 1;
constexpr int QUELM3D_GAUGE_COUNT = 2;

// Held-key flags, in order.
enum Quelm3DKey { Quelm3DKeyUp, Quelm3DKeyDown, Quelm3DKeyLeft, Quelm3DKeyRight, Quelm3DKeyA, Quelm3DKeyZ,
                  Quelm3DKeyQ, Quelm3DKeyE, Quelm3DKeyCount };

class QK_EXPORT Quelm3DContainer : public QuelmContainer {
public:
    Quelm3DContainer(unsigned int classID, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager);
    // A fresh, empty viewer that shares nothing of the source's 3D state.
    Quelm3DContainer(QuelmObject* source, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager);
    ~Quelm3DContainer() override;

    QuelmObject* Clone(QuelmContainer* parent, QuelmObject* after) override;
    void AbsorbAttributes(QuelmObject* source, int flag) override;
    void CreateObjectWindow(HWND parent, DWORD style, void* createParam) override;
    void Show(int showCommand, int force) override;
    // A view draws no icon of its own.
    void AssignImage() override;
    LRESULT MessageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

    // Painting: the world through the current camera, then the overlays.
    void Render(int erase, HDC dc, RECT* rect) override;
    // The heads-up display; nothing else is drawn behind the image.
    void RenderImageBackground(int erase, HDC dc, RECT* rect) override;
    void RenderImage(int erase, HDC dc, RECT* rect) override;
    void RenderTip(char* text, int flags) override;

    // The status line and the gauges. The container's own forms take the device context
    // alone and reach these.
    void RenderStatus(HDC dc) override { RenderStatus(0, dc, nullptr); }
    virtual void RenderStatus(unsigned int erase, HDC dc, RECT* rect);
    void RemoveStatus() override;
    void RenderStatusGuage(HDC dc) override { RenderStatusGuage(0, dc, nullptr); }
    virtual void RenderStatusGuage(unsigned int erase, HDC dc, RECT* rect);
    void InitializeStatusGuage() override;
    void RemoveStatusGuage() override;
    void SetStatusInfo(const char* text) override;
    void GetStatusInfo(char* buffer) override;
    void InitializeStatus() override;
    // The base's gauge calls reach the parse gauge.
    void lSetStatusMax(LONG maximum) override { lSetStatusMax(maximum, QUELM3D_GAUGE_PARSE); }
    LONG lGetStatusMax() override { return lGetStatusMax(QUELM3D_GAUGE_PARSE); }
    void lSetStatusCurrent(LONG current) override { lSetStatusCurrent(current, QUELM3D_GAUGE_PARSE); }
    LONG lGetStatusCurrent() override { return lGetStatusCurrent(QUELM3D_GAUGE_PARSE); }
    void bSetDisplayStatusOn() override { bSetDisplayStatusOn(QUELM3D_GAUGE_PARSE); }
    void bSetDisplayStatusOff() override { bSetDisplayStatusOff(QUELM3D_GAUGE_PARSE); }
    char bGetDisplayStatus() override { return static_cast<char>(bGetDisplayStatus(QUELM3D_GAUGE_PARSE)); }

    // Gauges by index: 0 the parse gauge, 1 the render gauge.
    virtual LONG lSetStatusMax(LONG value, int index);
    virtual LONG lGetStatusMax(int index);
    virtual LONG lSetStatusCurrent(LONG value, int index);
    virtual LONG lGetStatusCurrent(int index);
    virtual int bSetDisplayStatusOn(int index);
    virtual int bSetDisplayStatusOff(int index);
    virtual int bGetDisplayStatus(int index);

    // Set-up.
    virtual void LightsCamerasAction();
    virtual void SizeViewport();
    virtual void InitToolbar();
    virtual void InitChatbar();
    virtual void CreateTimers();
    virtual void DestroyTimers();

    // Input: non-zero passes the message on to QuelmContainer::MessageProc.
    virtual int HandleTimer(HWND window, USHORT timer, TIMERPROC procedure);
    virtual int HandleLButtonDown(HWND window, LONG x, LONG y, USHORT keys);
    virtual int HandleRButtonDown(HWND window, LONG x, LONG y, USHORT keys);
    virtual int HandleLButtonUp(HWND window, LONG x, LONG y, USHORT keys);
    virtual int HandleRButtonUp(HWND window, LONG x, LONG y, USHORT keys);
    virtual int HandleMouseMove(HWND window, LONG x, LONG y, USHORT keys);
    virtual int HandleKeyDown(HWND window, USHORT key, LONG data);
    virtual int HandleKeyUp(HWND window, USHORT key, LONG data);
    virtual int HandleChar(HWND window, USHORT key, LONG data);
    // The window lost the focus: the held keys are let go and their motions stop.
    int HandleKillFocus(HWND window);

    // Rendering.
    virtual int RenderScene(Quelm3DScene* scene);
    using QuelmContainer::RenderChildren;
    virtual void RenderChildren(unsigned int flags, HDC dc, RECT* rect);
    virtual void AddToRenderList(QuelmObject* object);
    virtual void RemoveFromRenderList(QuelmObject* object);
    virtual Quelm3DContainer* pGetRenderContainer();

    // Cameras.
    virtual Quelm3DCamera* CreateCamera(LONG width, LONG height, void* reserved);
    virtual Quelm3DCamera* CreateStereoCamera(LONG width, LONG height, void* reserved);
    virtual Quelm3DCamera* pGetCurrentCamera();
    virtual Quelm3DCamera* pSetCurrentCamera(Quelm3DCamera* camera);

    virtual void LogonToServer();
    virtual Quelm3DObject* CheckCollision(_Quelm3dPoint* point, int clamp);

    // Object interface on the own 3D object.
    virtual int Position3D(float x, float y, float z);
    virtual int PositionAndShrinkWrap(float x, float y, float z, float sx, float sy, float sz);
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
    virtual int Animate(char* text);
    virtual void ResetUVMatrix();
    virtual int UVScale(float su, float sv, float cu, float cv, unsigned long combine);
    virtual int UVRotate(float angle, float cu, float cv, unsigned long combine);
    virtual int UVTranslate(float tu, float tv, unsigned long combine);

    // Viewpoints and menus.
    virtual Quelm3DViewPoint* CreateViewPoint();
    virtual int GoToViewPoint(Quelm3DViewPoint* viewpoint, int steps);
    virtual int ComputeDefaultViewPoint(Quelm3DViewPoint* viewpoint);
    virtual HMENU CreateViewPointMenu(HMENU menu);
    virtual void HandleInitMenu(HMENU menu);
    // The entry view of a world without a camera of its own, placed from the world's
    // bounds (1) or not (0): noted so that it can be placed again once inline worlds have
    // grown the world, as long as the camera still stands where it was put.
    void NoteEntryViewFromBounds(int fromBounds);
    // Places the entry view again from the bounds when it was noted and the camera has
    // not moved since; 1 when it did.
    int RefitEntryView();
    // The viewer's pop-up menu, 32001, with the viewpoints as its first submenu.
    int nGetObjectMenuID() override;
    QuelmObject* OpenObjectMenu(char* menuFile, int x, int y, int unused) override;
    // The 3D object (or sprite's container) picked at a client point, else the container.
    void ChildObjectFromPoint(POINT* point, OBJECTFROMPOINTSTRUCT* result, unsigned char unused,
                              unsigned int flags) override;

    // Scenes.
    virtual Quelm3DScene* CreateScene();
    virtual Quelm3dHandle pGetCurrentScene();
    virtual Quelm3DScene* pSetCurrentScene(Quelm3DScene* scene);
    virtual Quelm3DScene* pGetCurrentSceneObject();

    // Lights and sound.
    virtual Quelm3DLight* CreateLight(unsigned long kind, float a, float b, float c, float intensity);
    virtual void CreateHeadLight();
    virtual void DeleteHeadLight();
    virtual void CreateDefaultLights();
    virtual void DeleteDefaultLights();
    virtual Quelm3DSound* CreateSound();

    // Shapes and textures.
    virtual void CreateShapeFromFile(char* file);
    virtual Quelm3DShape* InitShape(unsigned int code);
    virtual Quelm3dHandle TextureMe(const char* file, const char* key, void* a, void* b);
    virtual int Texturize(const char* file, const char* name);
    virtual void* CreateSprite(const char* file, const char* key, void* a, void* b);
    virtual int ChangeDrawMode(Quelm3dDrawMode mode);
    virtual int ChangeShadingMode(Quelm3dLightSampling mode);
    virtual int ChangeTransparency(float transparency);
    virtual int ChangeAxisAlignment(Quelm3dAxisAlignment alignment);

    // Bounds.
    virtual int GetBBox(float* minX, float* minY, float* minZ, float* maxX, float* maxY, float* maxZ, int shapeOnly);
    virtual int GetBBoxSize(float* x, float* y, float* z, int shapeOnly);
    virtual int GetBBoxCenter(float* x, float* y, float* z, int shapeOnly);

    // Loading: the world from the file, the model, the stream or the URL; then the speed,
    // clipping planes and eye height fitted to what was built.
    int FillWithPersistantObjects(QuelmStream* stream) override;
    void InitializeContainer() override;

    // Objects.
    QuelmObject* InstantiateObject(int kind, QuelmObject* after, char* title, char* file) override;
    virtual QuelmObject* InstantiateObjectEx(int kind, QuelmObject* after, char* title, char* file, unsigned long flags);
    // Hide and show the whole view in 3D; state flag 0x8 marks it hidden.
    virtual int HideObject();
    virtual int ShowObject();
    // Drops of image and world files set the backdrop or insert the world; an attribute's
    // brush becomes the back colour. What is dropped never sees a drop effect.
    LONG DragEnter(QuelmObject* dataObject, ULONG keys, POINT* point, ULONG* effect) override;
    LONG DragOver(ULONG keys, POINT* point, ULONG* effect) override;
    LONG DragLeave() override;
    LONG Drop(QuelmObject* dataObject, ULONG keys, POINT* point, ULONG* effect) override;
    // 3D children have no 2D layout.
    void ArrangeChildren(int force, int columns, int cellWidth, int cellHeight) override;
    // Worlds read from the stream, models through a work file; the rest as the base reads it.
    int StreamInFile(ULONG fileType, QuelmStream* stream) override;

    // Proximity and caches.
    virtual int AddToProximity(int kind, float x, float y, float z);
    virtual int AddToProximityLOD(float x, float y, float z);
    // A level-of-detail group shows the level whose range reaches the camera.
    void CheckProximity() override;
    // Nothing: the view's objects tick their own animations, and it joins no other cache.
    void CheckAnimator() override;
    virtual int AddToCache(int kind, int animatorType);

    // InsertInline with the same arguments; the container it is called on plays no part.
    virtual Quelm3DContainer* AddInlineObject(char* url, char* anchorURL, Quelm3DContainer* target, float px,
                                              float py, float pz, float rx, float ry, float rz, float sx, float sy,
                                              float sz, int showBox);
    // Data fetched for a waiting request: worlds, sounds, animations and images this view
    // reads are applied; other data drops the URL's requests so the queue goes on.
    int StreamInline(QuelmStream* stream, char* url, char* dataName) override;
    virtual QuelmObject* pGetObjectToReport();
    virtual void ApplyVUE(QuelmStream* stream, LONG start, LONG end, int mode, int reset);
    // The same for the frame and transform lines of a VUE text read before.
    void ApplyVUELines(const std::vector<QuelmVUELine>& lines, LONG start, LONG end, int mode, int reset);

    // Fields.
    int nSetMouseMoveModeFlagOn(int flags) { return m_nMouseMoveMode |= flags; }
    int nSetMouseMoveModeFlagOff(int flags) { return m_nMouseMoveMode &= ~flags; }
    int nSetMouseMoveMode(int mode) { return m_nMouseMoveMode = mode; }
    int nGetMouseMoveMode() const { return m_nMouseMoveMode; }
    long lSetClassFlagOn(long flags) { return m_lClassFlags |= static_cast<int32_t>(flags); }
    long lGetClassFlags() const { return m_lClassFlags; }
    int bGetReadyToRender() const { return m_bReadyToRender; }
    int bSetReadyToRender(int ready) { return m_bReadyToRender = ready; }
    int bGetWaitForMouseMoveThreshold() const { return m_bWaitForThreshold; }
    int bSetWaitForMouseMoveThreshold(int wait) { return m_bWaitForThreshold = wait; }
    int bGetPassedMouseMoveThreshold() const { return m_bPassedThreshold; }
    int bSetPassedMouseMoveThreshold(int passed) { return m_bPassedThreshold = passed; }
    LONG lGetAnchorX() const { return m_lAnchorX; }
    LONG lSetAnchorX(LONG x) { return m_lAnchorX = x; }
    LONG lGetAnchorY() const { return m_lAnchorY; }
    LONG lSetAnchorY(LONG y) { return m_lAnchorY = y; }
    LONG lGetPreviousX() const { return m_lPreviousX; }
    LONG lSetPreviousX(LONG x) { return m_lPreviousX = x; }
    LONG lGetPreviousY() const { return m_lPreviousY; }
    LONG lSetPreviousY(LONG y) { return m_lPreviousY = y; }
    float fGetMouseDeltaX() const { return m_fMouseDeltaX; }
    float fSetMouseDeltaX(float d) { return m_fMouseDeltaX = d; }
    float fGetMouseDeltaY() const { return m_fMouseDeltaY; }
    float fSetMouseDeltaY(float d) { return m_fMouseDeltaY = d; }
    LONG lGetViewportWidth() const { return m_lViewportWidth; }
    LONG lSetViewportWidth(LONG w) { return m_lViewportWidth = w; }
    LONG lGetViewportHeight() const { return m_lViewportHeight; }
    LONG lSetViewportHeight(LONG h) { return m_lViewportHeight = h; }
    int nGetStatusInfoStrIndex() const { return m_nStatusInfo; }
    int nSetStatusInfoStrIndex(int handle) { return m_nStatusInfo = handle; }
    long lSetOptionsOff(long options) { return m_lOptions &= ~static_cast<int32_t>(options); }
    long lSetOptionsOn(long options) { return m_lOptions |= static_cast<int32_t>(options); }
    long lGetOptions() const { return m_lOptions; }
    int nSetAnimationModeFlagOn(int flags) { return m_nAnimationMode |= flags; }
    int nGetAnimationMode() const { return m_nAnimationMode; }
    // These three store the value as it is.
    int nSetNavigationModeFlagOn(int mode) { return m_nNavigationMode = mode; }
    int nSetHUDModeFlagOn(int mode) { return m_nHUDMode = mode; }
    int nSetProximityTypeFlagOn(int type) { return m_nProximityType = type; }
    int nGetNavigationMode() const { return m_nNavigationMode; }
    int nGetHUDMode() const { return m_nHUDMode; }
    int nGetProximityType() const { return m_nProximityType; }
    QuelmChatMessageHandler* pGetChatHandler() const { return m_pChatHandler; }

    // The nearest container above that is a frame, or null.
    QuelmContainer* pGetFrameContainer() override;

    // Fields the other parts of the viewer read directly.
    Quelm3DObject* pGetOwn3DObject() const { return m_pOwn3DObject; }
    // The tag a sprite of this view hands the renderer as its user pointer.
    Quelm3DDataTag* pGetDataTag() { return &m_dataTag; }
    // The scene this container made itself; null for a nested container.
    Quelm3DScene* pGetCurrentSceneField() const { return m_pCurrentScene; }
    QuelmContainer* pGetLightsList() const { return m_pLights; }
    QuelmContainer* pGetSpareList() const { return m_pSpare; }
    QuelmContainer* pGetCamerasList() const { return m_pCameras; }
    QuelmContainer* pGetScenesList() const { return m_pScenes; }
    QuelmContainer* pGetAnnotationList() const { return m_pAnnotations; }
    QuelmContainer* pSetAnnotationList(QuelmContainer* list)
    {
        m_annotationsSerial = QkLiveSerial(list);
        return m_pAnnotations = list;
    }
    QuelmContainer* pGetViewPointsList() const { return m_pViewPoints; }
    Quelm3DLight* pGetHeadLight() const { return m_pHeadLight; }
    QuelmBalloon* pGetBalloon() const { return m_pBalloon; }
    QuelmBalloon* pSetBalloon(QuelmBalloon* balloon) { return m_pBalloon = balloon; }
    int nGetTimer() const { return m_nTimer; }
    int nGetGaugeWidth() const { return m_nGaugeWidth; }
    LONG lGetGaugeCellsDrawn(int index) const { return ValidGauge(index) ? m_lGaugeCellsDrawn[index] : 0; }
    float fGetNavigationSpeed() const { return m_fNavigationSpeed; }
    float fSetNavigationSpeed(float speed) { return m_fNavigationSpeed = speed; }
    float fGetEyeHeight() const { return m_fEyeHeight; }
    float fSetEyeHeight(float height) { return m_fEyeHeight = height; }
    float fGetProximityRange() const { return m_fProximityRange; }
    float fSetProximityRange(float range) { return m_fProximityRange = range; }
    const float* pGetProximityPoint() const { return m_fProximityPoint; }
    int bGetKeyHeld(Quelm3DKey key) const { return key < Quelm3DKeyCount ? m_bKeys[key] : 0; }
    int bSetKeyHeld(Quelm3DKey key, int held) { return key < Quelm3DKeyCount ? m_bKeys[key] = held : 0; }
    int bGetChangedThisTick() const { return m_bChanged; }
    int bSetChangedThisTick(int changed) { return m_bChanged = changed; }
    HMENU hGetViewPointMenu() const { return m_hViewPointMenu; }

private:
    // Hands keys, mouse and timer messages to the input handlers; kPassOn for the rest and
    // for what they pass on.
    static constexpr LRESULT kPassOn = -1;
    LRESULT NavigationInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // The viewer's commands, from WM_COMMAND and the kit's command message.
    LRESULT HandleCommand(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // Remembers the object under the mouse, telling the old one it is left and the new one
    // it is entered.
    void TrackObjectUnderMouse(HWND window, WPARAM wParam, LPARAM lParam);
    LRESULT QueryNewPalette();
    // A preference word becomes the session's default for later views.
    static constexpr int kPreferenceNavigation = 0, kPreferenceHUD = 1, kPreferenceClass = 2, kPreferenceOptions = 3;
    void WriteBackPreference(int word);
    // The whole paint window again, erased.
    void RepaintView();
    void UseStereoCamera();
    void OpenAboutPage();
    // Shows a hidden bar, hides a shown one: the navigation bar in the frame, the chat bar
    // beside it.
    void ToggleBar(bool chat);
    // The camera above, beside or in front of the world, looking at it.
    void AxisView(int id);

    static bool ValidGauge(int index) { return index >= 0 && index < QUELM3D_GAUGE_COUNT; }
    // WM_PAINT: the black frame around a fixed viewport, then Render.
    void PaintView(HWND window);
    // The backdrop turned with the view.
    void PlaceBackdrop(Quelm3DCamera* camera);
    // The previous frames blended into the camera's image.
    void BlendMotionBlur(Quelm3DCamera* camera);
    // HUD, annotation labels, balloon and, with class flag 0x1, the 2D children.
    void DrawOverlays(int erase, HDC dc, RECT* rect, bool placeBalloon);
    void DrawAnnotationLabels(HDC dc, Quelm3DCamera* camera);
    // The HUD font (font number 4) and its height; null when the session has none.
    HFONT HudFont(int* height);
    // Every field at its first value, the preference words from the extension manager.
    void InitFields();
    // Makes one of the five list containers: in the session container, never written.
    QuelmContainer* NewList();
    Quelm3DContainer* ParentView();

    Quelm3DObject* m_pOwn3DObject = nullptr;
    QuelmContainer* m_pLights = nullptr;
    QuelmContainer* m_pSpare = nullptr;
    QuelmContainer* m_pCameras = nullptr;
    QuelmContainer* m_pScenes = nullptr;
    QuelmContainer* m_pAnnotations = nullptr;
    Quelm3DLight* m_pHeadLight = nullptr;
    QuelmContainer* m_pViewPoints = nullptr;
    // The serial each list had when it was kept: the session container may delete a list
    // first, and a new object may then have its address.
    uint64_t m_lightsSerial = 0;
    uint64_t m_spareSerial = 0;
    uint64_t m_camerasSerial = 0;
    uint64_t m_scenesSerial = 0;
    uint64_t m_annotationsSerial = 0;
    uint64_t m_viewPointsSerial = 0;
    Quelm3DCamera* m_pCurrentCamera = nullptr;
    Quelm3DScene* m_pCurrentScene = nullptr;
    QuelmBalloon* m_pBalloon = nullptr;
    int32_t m_nProximityType = 0;
    int32_t m_lClassFlags = 0;
    int32_t m_lOptions = 0;
    int m_nStatusInfo = 0;
    LONG m_lGaugeMax[QUELM3D_GAUGE_COUNT] = {};
    LONG m_lGaugeValue[QUELM3D_GAUGE_COUNT] = {};
    LONG m_lGaugeCellsDrawn[QUELM3D_GAUGE_COUNT] = {};
    int32_t m_bGaugeShown[QUELM3D_GAUGE_COUNT] = {};
    int32_t m_nNavigationMode = 0;
    int32_t m_nMouseMoveMode = 0;
    int32_t m_nAnimationMode = 0;
    int32_t m_nGaugeWidth = 8;
    int32_t m_nHUDMode = 0;
    int32_t m_bReadyToRender = 0;
    int32_t m_bWaitForThreshold = 0;
    int32_t m_bPassedThreshold = 0;
    LONG m_lAnchorX = 0;
    LONG m_lAnchorY = 0;
    LONG m_lPreviousX = 0;
    LONG m_lPreviousY = 0;
    float m_fMouseDeltaX = 0;
    float m_fMouseDeltaY = 0;
    LONG m_lViewportWidth = 0;
    LONG m_lViewportHeight = 0;
    int32_t m_nTimer = QUELM3D_NO_TIMER;
    HMENU m_hViewPointMenu = nullptr;
    QuelmChatMessageHandler* m_pChatHandler = nullptr;
    int32_t m_bKeys[Quelm3DKeyCount] = {};
    int32_t m_bChanged = 0;
    float m_fNavigationSpeed = 1.0f;
    float m_fProximityRange = 0;
    float m_fProximityPoint[3] = {};
    float m_fEyeHeight = 0;
    bool m_bEntryFromBounds = false;
    float m_fEntryPlacement[9] = {};  // position, look-at and up the entry view gave
    // The last frame shown, kept for the motion blur, and the area of the image it covers.
    std::vector<uint32_t> m_blurFrame;
    RECT m_rcBlur{};
    Quelm3DDataTag m_dataTag{Quelm3DDataKind::Container, this};
};
