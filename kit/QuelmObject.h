// Base of every desktop and 3D object: texts as string handles, icon and areas, the
// flag words, file facts, responder wiring, and the object's construction, cloning,
// copying of attributes and destruction.
#pragma once

#include <cstdint>
#include <string>

#include <windows.h>

#include "kit/QkExport.h"
#include "kit/QuelmClass.h"
#include "kit/QuelmForward.h"
#include "kit/QuelmLinkList.h"
#include "kit/QuelmSession.h"
#include "kit/QuelmVocabulary.h"

// State word.
constexpr UINT QUELM_STATE_OPEN = 0x1;
constexpr UINT QUELM_STATE_FOCUS = 0x2;
constexpr UINT QUELM_STATE_SELECTED = 0x4;
constexpr UINT QUELM_STATE_NOTSHOWN = 0x8;
constexpr UINT QUELM_STATE_EXPANDED = 0x10;
constexpr UINT QUELM_STATE_PRESSED = 0x40;
constexpr UINT QUELM_STATE_CHECKED = 0x80;
constexpr UINT QUELM_STATE_GRAYED = 0x100;
constexpr UINT QUELM_STATE_AUTOOPENED = 0x200;
constexpr UINT QUELM_STATE_WINDOWHIDDEN = 0x400;
constexpr UINT QUELM_STATE_NEWSELECTION = 0x800;
constexpr UINT QUELM_STATE_DRAGGED = 0x2000;
constexpr UINT QUELM_STATE_SHUTTINGDOWN = 0x4000;

// Style word.
constexpr UINT QUELM_STYLE_AUTOOPEN = 0x1;
constexpr UINT QUELM_STYLE_TEMPLATE = 0x2;
constexpr UINT QUELM_STYLE_PLACED = 0x4;
constexpr UINT QUELM_STYLE_EXPANDABLE = 0x8;
constexpr UINT QUELM_STYLE_ROWS = 0x80;
constexpr UINT QUELM_STYLE_OWNWINDOW = 0x100;
constexpr UINT QUELM_STYLE_THUMBNAIL = 0x800;
constexpr UINT QUELM_STYLE_INCREMENTAL = 0x1000;
constexpr UINT QUELM_STYLE_DELETEDIVIDERS = 0x2000;

// Request word: paint requests in the low byte.
constexpr UINT QUELM_REQUEST_PAINTMASK = 0xFF;
constexpr UINT QUELM_REQUEST_GRIDPLACE = 0x100;
constexpr UINT QUELM_REQUEST_RESYNCH = 0x200;

// Restricted operations.
constexpr UINT QUELM_RESTRICT_KNOWNMASK = 0x1 | 0x2 | 0x8 | 0x20 | 0x40 | 0x80 | 0x100 | 0x200 | 0x400 | 0x1000 | 0x2000 | 0x4000;
constexpr UINT QUELM_RESTRICT_DELETE = 0x8;

// DOS attribute flags.
constexpr BYTE QUELM_ATTR_READONLY = 0x1;
constexpr BYTE QUELM_ATTR_HIDDEN = 0x2;
constexpr BYTE QUELM_ATTR_SYSTEM = 0x4;
constexpr BYTE QUELM_ATTR_ARCHIVE = 0x20;

// 1 while the address is that of a desktop object that has been made and not yet
// destroyed. It answers for the address only: a pointer checked later, after objects may
// have been freed and made, is checked with its serial (or kept as a QkLiveRef).
QK_EXPORT int QkIsLiveObject(const void* object);
// Every desktop object gets a serial when it is made, never given to another; 0 for an
// address that holds no live object.
QK_EXPORT uint64_t QkLiveSerial(const void* object);
// 1 while the address holds the very object that had `serial`: an object made later at
// the same address has another serial, so it is never taken for the one kept.
QK_EXPORT int QkIsLiveObject(const void* object, uint64_t serial);

// A pointer kept to be used later: Get() gives it back only while that same object lives.
template<typename T>
class QkLiveRef {
public:
    QkLiveRef() = default;
    QkLiveRef(T* object)
        : m_object(object)
        , m_serial(QkLiveSerial(object))
    {
    }
    T* Get() const { return QkIsLiveObject(m_object, m_serial) ? m_object : nullptr; }
    // The pointer as it was kept, alive or not: for comparing, never for use.
    T* Pointer() const { return m_object; }
    uint64_t Serial() const { return m_serial; }

private:
    T* m_object = nullptr;
    uint64_t m_serial = 0;
};

class QK_EXPORT QuelmObject : public QuelmLinkList, public QuelmSession, public QuelmClass {
public:
    QuelmObject(unsigned int classID, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager);
    // The clone constructor: attributes of `source`, never the focus.
    QuelmObject(QuelmObject* source, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager);
    ~QuelmObject() override;

    // Copies the attributes of `source`; the class IDs too when `flag` is non-zero.
    void AbsorbAttributes(QuelmObject* source, int flag) override;

    // The links, typed as objects: in a desktop object every link is another object.
    QuelmObject* pGetFirstChild() const { return static_cast<QuelmObject*>(QuelmLinkList::pGetFirstChild()); }
    QuelmObject* pGetLastChild() const { return static_cast<QuelmObject*>(QuelmLinkList::pGetLastChild()); }
    QuelmObject* pGetPreviousSibling() const { return static_cast<QuelmObject*>(QuelmLinkList::pGetPreviousSibling()); }
    QuelmObject* pGetNextSibling() const { return static_cast<QuelmObject*>(QuelmLinkList::pGetNextSibling()); }

    virtual QuelmObject* Clone(QuelmContainer* parent, QuelmObject* after);
    virtual LRESULT MessageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // Raw string handles.
    virtual int nSetTitleStrIndex(int handle);
    virtual int nGetTitleStrIndex();
    virtual int nSetObjectLinkStrIndex(int handle);
    virtual int nGetObjectLinkStrIndex();
    virtual int nSetGroupOrder(int order);
    virtual int nGetGroupOrder();
    virtual int nSetFileStrIndex(int handle);
    virtual int nGetSoundFileStrIndex();
    virtual int nSetSoundFileStrIndex(int handle);
    virtual int nGetFileStrIndex();
    virtual int nSetParamStrIndex(int handle);
    virtual int nGetParamStrIndex();
    virtual int nSetWorkingDirectoryStrIndex(int handle);
    virtual int nGetWorkingDirectoryStrIndex();
    virtual int nSetImageFileStrIndex(int handle);
    virtual int nGetImageFileStrIndex();
    virtual int nSetIconIndex(int index);
    virtual int nGetIconIndex();
    virtual HWND hwndSetObject(HWND window);
    virtual HWND hwndGetObject();
    virtual UINT nSetControlID(UINT id);
    virtual UINT nGetControlID();
    virtual int nSetGroupID(int id);
    virtual int nGetGroupID();
    virtual UINT nSetResourceID(UINT id);
    virtual UINT nGetResourceID();
    virtual HANDLE hSetImage(HANDLE image);
    virtual HANDLE hGetImage();
    virtual HBITMAP hSetThumbnail(HBITMAP thumbnail);
    virtual HBITMAP hGetThumbnail();

    // Areas. The getters return the address of the stored rectangle.
    virtual RECT* rcSetDesiredTitleArea(RECT* area);
    virtual RECT* rcGetDesiredTitleArea();
    virtual RECT* rcSetDesiredImageArea(RECT* area);
    virtual RECT* rcGetDesiredImageArea();
    virtual RECT* rcSetObjectArea(RECT* area);
    virtual RECT* rcGetObjectArea();
    virtual RECT* rcSetImageArea(RECT* area);
    virtual RECT* rcGetImageArea();
    virtual RECT* rcSetTitleArea(RECT* area);
    virtual RECT* rcGetTitleArea();

    virtual UINT uSetTitleAlignmentFlagOn(UINT flags);
    virtual UINT uSetTitleAlignment(UINT alignment);
    virtual UINT uGetTitleAlignment();
    virtual int nSetUseDefaultPaths(int value);
    virtual int nGetUseDefaultPaths();

    // Flag words.
    virtual UINT nSetState(UINT state);
    virtual UINT nGetState();
    virtual UINT nSetRequest(UINT request);
    virtual UINT nGetRequest();
    virtual UINT nSetStyle(UINT style);
    virtual UINT nGetStyle();
    virtual UINT nSetRestrictedOp(UINT ops);
    virtual UINT nGetRestrictedOp();
    virtual UINT nSetMode(UINT mode);
    virtual UINT nGetMode();

    // Small values; the getters sign-extend the stored byte.
    virtual int nSetOpenMethod(int method);
    virtual int nGetOpenMethod();
    virtual int nSetPositionMethod(int method);
    virtual int nGetPositionMethod();
    virtual char cSetGeometryHint(char hint);
    virtual char cGetGeometryHint();
    virtual int nSetTreeLevel(int level);
    virtual int nGetTreeLevel();

    // File facts.
    virtual UINT uSetDate(UINT date);
    virtual UINT uGetDate();
    virtual UINT uSetTime(UINT time);
    virtual UINT uGetTime();
    virtual LONG lSetSize(LONG size);
    virtual LONG lGetSize();
    virtual BYTE cSetAttributeFlags(BYTE flags);
    virtual BYTE cGetAttributeFlags();

    // Tree and responder.
    virtual QuelmObject* pSetTreeObject(QuelmObject* object);
    virtual QuelmObject* pGetTreeObject();
    // The tree object while the object stored as it lives, else null.
    QuelmObject* pGetLiveTreeObject() const { return m_treeObject.Get(); }
    virtual QuelmObject* pSetResponderObject(QuelmObject* object);
    virtual QuelmObject* pGetResponderObject();
    // The responder object while the one stored lives, else null.
    QuelmObject* pGetLiveResponderObject() const
    {
        return QkIsLiveObject(m_pResponderObject, m_responderSerial) ? m_pResponderObject : nullptr;
    }
    virtual UINT nSetResponderControlID(UINT id);
    virtual UINT nGetResponderControlID();
    virtual UINT nSetResponderMessage(UINT message);
    virtual UINT nGetResponderMessage();
    virtual LONG_PTR lSetResponderParam1(LONG_PTR param);
    virtual LONG_PTR lGetResponderParam1();
    virtual LONG_PTR lSetResponderParam2(LONG_PTR param);
    virtual LONG_PTR lGetResponderParam2();

    // Placeholders that file objects fill in.
    virtual int nSetDriveNumber(int drive);
    virtual int nGetDriveNumber();
    virtual int nSetDriveType(int type);
    virtual int nGetDriveType();
    virtual QuelmContainer* pSetContainerOpenedTo(QuelmContainer* container);
    virtual QuelmContainer* pGetContainerOpenedTo();
    virtual char cGetFieldSpecifier();
    virtual char cSetFieldSpecifier(char specifier);

    virtual void GetObjectMenuFile(char* buffer);
    virtual int nGetObjectMenuID();

    // Texts. Setters release the old handle and store a new one (0 for an empty text);
    // getters copy the text, at most 1023 characters, into the caller's buffer of
    // 1024 bytes.
    virtual void SetTitle(char* text);
    virtual void SetTitle(int resourceID);
    virtual void SetFile(char* text);
    virtual void SetParams(char* text);
    virtual void SetURL(char* text);
    virtual void SetWorkingDirectory(char* text);
    virtual void SetImageFile(char* text);
    virtual void SetObjectLink(char* text);
    virtual void GetTitle(char* buffer);
    virtual void GetFile(char* buffer);
    virtual void GetParams(char* buffer);
    virtual void GetURL(char* buffer);
    virtual void GetWorkingDirectory(char* buffer);
    virtual void GetImageFile(char* buffer);
    virtual void GetRecommendedImageFile(char* buffer);
    virtual void GetObjectLink(char* buffer);
    virtual void GetCFTextData(char* buffer);

    virtual void SetStateFlagOn(UINT flags);
    virtual void SetStateFlagOff(UINT flags);
    virtual void SetStyleFlagOn(UINT flags);
    virtual void SetStyleFlagOff(UINT flags);
    virtual void SetRequestFlagOn(UINT flags);
    virtual void SetRequestFlagOff(UINT flags);
    virtual void SetRestrictedOpFlagOn(UINT flags);
    virtual void SetRestrictedOpFlagOff(UINT flags);
    virtual void SetAttributeFlagOn(BYTE flags);
    virtual void SetAttributeFlagOff(BYTE flags);

    virtual HCURSOR hGetObjectCursor();
    virtual int nGetClientWidth();
    virtual int nGetClientHeight();

    virtual void Open(int openMethod, int p2, int p3, int p4, RECT* rect);
    virtual QuelmContainer* OpenInContainer(int openMethod, int viewType, int showIcons, int showText, RECT* rect,
                                            QuelmContainer* parent);
    virtual void Close();
    virtual QuelmObject* Manipulate();
    virtual QuelmObject* OpenObjectMenu(char* menuFile, int x, int y, int unused);
    virtual QuelmObject* OpenObjectNotebook(char* text, QuelmContainer* container, RECT* rect);
    virtual void EditTitle();
    virtual void EditProperties();

    // Persistence.
    virtual int StreamIn(QuelmStream* stream);
    virtual int StreamInline(QuelmStream* stream, char* url, char* p3);
    // The seven object strings through the given stream, else the object's, else its
    // parent's: 0 (also without any stream), -1 when the data or the stream falls short.
    virtual int StreamInVariableStrings(QuelmStream* stream, VARIABLESTRINGSOBJECTCTR_fstrUCT* strings);
    virtual int StreamOutVariableStrings(QuelmStream* stream, VARIABLESTRINGSOBJECTCTR_fstrUCT* strings);
    // The object's conversions do nothing; containers convert the file's 16-bit forms.
    virtual int ConvertObjectContro_fstruct(OBJECTCTR_fstrUCT* record, VARIABLEOBJECTCTR_fstrUCT* variable,
                                            VARIABLESTRINGSOBJECTCTR_fstrUCT* strings);
    virtual int ConvertContainerContro_fstruct(CONTAINERCTR_fstrUCT* record, VARIABLECONTAINERCTR_fstrUCT* variable,
                                               VARIABLESTRINGSCONTAINERCTR_fstrUCT* strings);
    // Writes one child record in the version 6 form: 0 on success or without a stream,
    // -1 when a write falls short.
    virtual int StreamOut(QuelmStream* stream);
    virtual int StreamInFile(ULONG fileType, QuelmStream* stream);
    virtual void GetPersistantData();
    virtual void SetPersistantData();

    // Geometry and windows.
    virtual void GetStartingPosition(POINT* point);
    virtual int HitTest(POINT point);
    virtual void Position(int x, int y);
    virtual int AdjustAlignedAndFloatingRects(RECT* dock, RECT* remaining, char axis);
    virtual void CreateObjectWindow(HWND parent, DWORD style, void* createParam);
    virtual void InvalidateObjectWindow(RECT* rect, int erase);
    virtual void UpdateObjectWindow();
    virtual void AttachObjectToWindow(int index);
    virtual int nGetObjectHandle();
    virtual void ObjectToClient(RECT* rect);
    virtual void ObjectToClient(POINT* point);
    virtual void ObjectToScreen(RECT* rect);
    virtual void ObjectToScreen(POINT* point);
    virtual void ClientToObject(RECT* rect);
    virtual void ClientToObject(POINT* point);
    virtual void ScreenToObject(RECT* rect);
    virtual void ScreenToObject(POINT* point);
    virtual void Show(int showCommand, int force);

    // Painting.
    virtual void Paint(int mode, HDC dc, RECT* rect);
    virtual void RequestPaint(UINT request, int mode, HDC dc, RECT* rect);
    virtual void TerminatePaintRequest();
    virtual void Print();
    virtual void AssignImage();
    virtual HBITMAP CreateThumbnail(int width, int height);
    virtual int IsObjectInViewPort();
    virtual void Render(int mode, HDC dc, RECT* rect);
    virtual void RenderImageBackground(int mode, HDC dc, RECT* rect);
    virtual void RenderImage(int mode, HDC dc, RECT* rect);
    virtual void RenderTitleBackground(int mode, HDC dc, RECT* rect);
    virtual void RenderTitle(int mode, HDC dc, RECT* rect);
    virtual void RenderField(char specifier, RECT fieldRect, int mode, HDC dc, RECT* rect);
    virtual void RenderBorder(HDC dc, int kind, RECT* rect);
    virtual void RenderTip(char* text, int flags);
    virtual void GetFieldText(char specifier, char* buffer);

    // Mouse, drag and drop.
    virtual void MouseEnter(HWND window, LONG x, LONG y, USHORT keys);
    virtual void MouseLeave(HWND window, LONG x, LONG y, USHORT keys);
    virtual int DropThisObject(HWND window, USHORT keys, POINT* point);
    virtual int PrepDrag(HWND window, USHORT keys, POINT* point);
    virtual int WillIAcceptTheDraggedObjects();
    virtual LONG QueryContinueDrag(int escape, ULONG keyState);
    virtual LONG GiveFeedback(ULONG effect, HDC dc, int x, int y);
    virtual LONG DragEnter(QuelmObject* dataObject, ULONG keys, POINT* point, ULONG* effect);
    virtual LONG DragOver(ULONG keys, POINT* point, ULONG* effect);
    virtual LONG DragLeave();
    virtual LONG Drop(QuelmObject* dataObject, ULONG keys, POINT* point, ULONG* effect);

    // Shell operations.
    virtual int Copy(QuelmContainer* destination);
    virtual int Move(QuelmContainer* destination);
    virtual int Erase();
    virtual int Rename(char* name);
    virtual int ChangeTitle(char* title);
    virtual int ChangeFile(char* name);
    virtual QuelmObject* CreateFromTemplate(QuelmContainer* target, QuelmObject* after);
    // The folder and then the target are made upper case in place.
    virtual int CreateTargetFileFromSource(char* target, char* folder);
    virtual int SwitchToWorkingDirectory();
    virtual int AmIAValidTarget(QuelmContainer* container, int operation);
    // 1 unless deleting is restricted or the file is read-only or hidden.
    virtual int AmIDeleteable();
    // The subset of `operations` that the restricted-operations word forbids.
    virtual int AmIOperable(int operations);
    virtual int HandleTitleClash(QuelmContainer* container, char* title, int kind);
    virtual void ExpandCollapse(int flag);
    virtual int IsExpandable();
    virtual void SetResponderMethodParams(UINT message, LONG_PTR param1, LONG_PTR param2);
    // Moves the object into another container after `after` (null: at the end).
    void Reparent(QuelmContainer* parent, QuelmObject* after);

    // Properties.
    virtual int nEnumerateNextGroupProperty(unsigned int group);
    virtual char* szGetGroupPropertyName(unsigned int group, char* buffer);
    virtual int nEnumerateNextItemProperty(unsigned int group, unsigned int& item, char* buffer);
    virtual char* szGetItemPropertyName(unsigned int item, char* buffer);
    virtual UINT uGetPropertyDataType(unsigned int item);
    virtual int nEnumerateNextItemEnumProperty(unsigned int item, unsigned int& value);
    virtual char* szGetItemEnumPropertyName(unsigned int item, unsigned int value, char* buffer);
    virtual int nGetEnumMultipleSelection(unsigned int item);
    virtual ULONG ulGetItemEnumPropertyMessage(unsigned int item, unsigned int value);
    virtual ULONG ulGetItemEnumValueFromPropertyMessage(unsigned int item);
    virtual char* szGetItemStringValueFromPropertyMessage(unsigned int item, char* buffer);
    virtual void HandlePropertyChange(unsigned int item, ULONG value, char* text);

    // The stream is owned by the object and deleted with it.
    virtual QuelmStream* pSetStream(QuelmStream* stream);
    virtual QuelmStream* pGetStream();
    virtual void SetDataObject(QuelmObject* dataObject);
    virtual int RenderCFText(HGLOBAL& handle);
    virtual int RenderCFBitmap(HBITMAP& bitmap, int width, int height);
    virtual void SetSoundFile(char* text);
    virtual void GetSoundFile(char* buffer);
    virtual void PlaySoundA(UINT flags);
    // A plain object neither opens nor fetches URLs; containers do.
    virtual void OpenURL(char* url);
    virtual void RetrieveURL(char* url);
    // The relative URL combined with the base into `result`, which holds 1024 bytes; a
    // result that does not fit is given empty, and one no rule makes leaves it unchanged.
    virtual void ResolveURL(char* base, char* relative, char* result);

    // Uses by the object cache; both return the count before the change.
    virtual int IncrementReference();
    virtual int DecrementReference();
    virtual int GetReferenceCount();
    virtual void CheckProximity();
    virtual void CheckAnimator();
    virtual int IsImageFormatSupported(char* name);

    // Free for the host layer; the kit never reads it.
    ULONG_PTR ulSetHostData(ULONG_PTR data) { return m_ulHostData = data; }
    ULONG_PTR ulGetHostData() const { return m_ulHostData; }
    RECT* rcSetSavedNormalArea(RECT* area);
    RECT* rcGetSavedNormalArea() { return &m_rcSavedNormalArea; }

    // Geometry helpers defined with the object's areas.
    HWND hwndGetPaintWindow();
    HWND hwndGetParent();

protected:
    int32_t m_nReferenceCount = 1;
    int m_nTitle = 0;
    int m_nObjectLink = 0;
    int32_t m_nGroupOrder = 0;
    int m_nFile = 0;
    int m_nSoundFile = 0;
    int m_nParams = 0;
    int m_nURL = 0;
    int m_nWorkingDirectory = 0;
    int m_nImageFile = 0;
    int32_t m_nUseDefaultPaths = 0;
    int32_t m_nIconIndex = 0;
    HWND m_hwndObject = nullptr;
    UINT m_uControlID = 0;
    int32_t m_nGroupID = 0;
    UINT m_uResourceID = 0;
    HANDLE m_hImage = nullptr;
    HBITMAP m_hThumbnail = nullptr;
    RECT m_rcDesiredTitleArea{};
    RECT m_rcDesiredImageArea{};
    RECT m_rcImageArea{};
    RECT m_rcTitleArea{};
    UINT m_uTitleAlignment = 0;
    UINT m_uState = 0;
    UINT m_uStyle = 0;
    UINT m_uRequest = 0;
    UINT m_uRestrictedOp = 0;
    UINT m_uMode = 0;
    int8_t m_cOpenMethod = 0;
    int8_t m_cPositionMethod = 2;
    char m_cGeometryHint = 0;
    int8_t m_cTreeLevel = 0;
    UINT m_uDate = 0;
    UINT m_uTime = 0;
    LONG m_lSize = 0;
    BYTE m_cAttributeFlags = 0;
    QkLiveRef<QuelmObject> m_treeObject;
    QuelmObject* m_pResponderObject = nullptr;
    uint64_t m_responderSerial = 0;
    UINT m_uResponderControlID = 0;
    UINT m_uResponderMessage = 0;
    LONG_PTR m_lResponderParam1 = 0;
    LONG_PTR m_lResponderParam2 = 0;
    ULONG_PTR m_ulHostData = 0;
    QuelmStream* m_pStream = nullptr;
    RECT m_rcSavedNormalArea{};

private:
    // Opens as a click asks: inside the application container of window type 9, else plainly.
    void OpenAsClicked();
    // The parent's working directory as a folder ending in a backslash; empty without one.
    std::string ParentWorkingFolder();
    // Releases a string handle in the session's string cache.
    void ReleaseString(int& handle);
    int StoreString(const char* text);
    // Releases the handle and stores a new one for the text (0 for an empty text).
    void ReplaceString(int& handle, const char* text);
    void CopyString(int handle, char* buffer);
};
