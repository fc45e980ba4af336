// The desktop object that holds and shows other objects: its view settings, layout
// and scrolling values, search specifications and filter, selection and viewport
// bookkeeping, links to related containers, and its life cycle.
#pragma once

#include <windows.h>

#include "kit/QkExport.h"
#include "kit/QuelmObject.h"

constexpr int QK_SEARCH_SPEC_COUNT = 5;
constexpr int QK_SEARCH_SPEC_SIZE = 148;  // buffer through which spec texts are copied

// Container class flags.
constexpr ULONG QK_CONTAINER_SINGLE_CLICK = 0x1;
constexpr ULONG QK_CONTAINER_VIEW = 0x2;
constexpr ULONG QK_CONTAINER_FRAME = 0x4;

class QuelmContainer;

namespace quelm_input {
struct InputContext;
}  // namespace quelm_input

// The object under a point of a container, and whether the point is on its image or title.
struct OBJECTFROMPOINTSTRUCT {
    QuelmObject* object;
    int32_t onImage;
    int32_t onTitle;
};

// Compare function of Qsort: non-zero when a must come before b; a strict order.
typedef int (*QuelmSortCompare)(void* a, void* b);

// Sorts the sibling list from first to its last sibling by relinking the objects.
QK_EXPORT void Qsort(QuelmObject* first, QuelmSortCompare compare);

// The object as a container, or null: decided by the class it was made as, never by
// the container bit of a class ID that a file or a caller may have set.
QK_EXPORT QuelmContainer* QkAsContainer(QuelmObject* object);

// `taker` takes the place of `replaced`, which keeps no part of it: the control ID, the
// window (its handle, window word 0 and the registry of object windows name `taker`
// afterwards; a window `taker` had of its own goes), the connected container and the
// responder object. The containers among the children of `neighbours`, and the one that
// `neighbours` finds with search criterion 2, that were connected to or answered to
// `replaced` turn to `taker`; `replaced` gets state flag 0x8. Settings, linking and the
// end of `replaced` are the caller's.
QK_EXPORT void QkTakeContainerPlace(QuelmContainer* replaced, QuelmContainer* taker, QuelmContainer* neighbours);

class QK_EXPORT QuelmContainer : public QuelmObject {
public:
    QuelmContainer(unsigned int classID, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager);
    // Clone constructor; the source is a container.
    QuelmContainer(QuelmObject* source, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager);
    ~QuelmContainer() override;

    // Overrides of the object's operations.
    QuelmObject* Clone(QuelmContainer* parent, QuelmObject* after) override;
    void AbsorbAttributes(QuelmObject* source, int flag) override;
    RECT* rcSetImageArea(RECT* rectangle) override;
    void GetObjectMenuFile(char* buffer) override;
    int nGetObjectMenuID() override;
    void Close() override;
    int nEnumerateNextGroupProperty(unsigned int group) override;
    char* szGetGroupPropertyName(unsigned int group, char* name) override;
    int nEnumerateNextItemProperty(unsigned int group, unsigned int& item, char* name) override;
    char* szGetItemPropertyName(unsigned int item, char* name) override;
    // Layout records: a container reads its header, writes no record of its own.
    int StreamIn(QuelmStream* stream) override;
    int StreamInline(QuelmStream* stream, char* url, char* p3) override;
    int StreamOut(QuelmStream* stream) override;
    int StreamInFile(ULONG fileType, QuelmStream* stream) override;
    // URLs: shown (a local file read and handed to the browser, anything else resolved
    // against the container's URL and sent through its browser handler), fetched for a
    // waiting inline world, and combined with a base by the kit's rules.
    void OpenURL(char* url) override;
    void RetrieveURL(char* url) override;
    void ResolveURL(char* base, char* relative, char* result) override;

    // Operations added by containers, in slot order.
    virtual void PrepForControlPointDrag(QuelmObject* point);
    virtual void ControlPointHasMoved(QuelmObject* point, HDC dc);
    virtual void ControlPointHasDropped(QuelmObject* point);

    virtual int nSetVersion(int version) { return m_version = static_cast<int8_t>(version); }
    virtual int nGetVersion() { return m_version; }
    virtual ULONG nSetContainerClassFlags(ULONG flags) { return m_classFlags = flags; }
    virtual ULONG nGetContainerClassFlags() { return m_classFlags; }
    virtual void SetContainerClassFlagOn(ULONG flags) { m_classFlags |= flags; }
    virtual void SetContainerClassFlagOff(ULONG flags) { m_classFlags &= ~flags; }
    virtual int nSetTotalObjects(int total) { return m_totalObjects = total; }
    virtual int nGetTotalObjects() { return m_totalObjects; }
    virtual int nSetTotalPersistantObjects(int total) { return m_totalPersistentObjects = total; }
    virtual int nGetTotalPersistantObjects() { return m_totalPersistentObjects; }
    virtual int nSetFilterStrIndex(int handle) { return m_filter = handle; }
    virtual int nGetFilterStrIndex() { return m_filter; }
    virtual int nSetWindowType(int type) { return m_windowType = static_cast<int8_t>(type); }
    virtual int nGetWindowType() { return m_windowType; }
    virtual int nSetViewType(int type) { return m_viewType = static_cast<int8_t>(type); }
    virtual int nGetViewType() { return m_viewType; }
    virtual int nSetBackgroundType(int type) { return m_backgroundType = static_cast<int8_t>(type); }
    virtual int nGetBackgroundType() { return m_backgroundType; }
    virtual int nSetBorderStyle(int style) { return static_cast<int8_t>(m_borderStyle = static_cast<BYTE>(style)); }
    virtual int nGetBorderStyle() { return static_cast<int8_t>(m_borderStyle); }
    virtual char bSetMappedToDirectory(char flag) { return static_cast<char>(m_mappedToDirectory = flag); }
    virtual char bGetMappedToDirectory() { return static_cast<char>(m_mappedToDirectory); }
    virtual char bSetDontPaintNow(char count) { return static_cast<char>(m_dontPaintNow = count); }
    virtual char bGetDontPaintNow() { return static_cast<char>(m_dontPaintNow); }
    virtual int nSetShowIcons(int show) { return m_showIcons = static_cast<int8_t>(show); }
    virtual int nGetShowIcons() { return m_showIcons; }
    virtual int nSetShowText(int show) { return m_showText = static_cast<int8_t>(show); }
    virtual int nGetShowText() { return m_showText; }
    virtual int nSetSortType(int type) { return m_sortType = static_cast<int8_t>(type); }
    virtual int nGetSortType() { return m_sortType; }
    virtual char bSetSortAscending(char flag) { return static_cast<char>(m_sortAscending = flag); }
    virtual char bGetSortAscending() { return static_cast<char>(m_sortAscending); }
    virtual char bSetFocusable(char flag) { return static_cast<char>(m_focusable = flag); }
    virtual char bGetFocusable() { return static_cast<char>(m_focusable); }
    virtual char bSetShowObjectBorders(char flag) { return static_cast<char>(m_borderStyle = flag); }
    virtual char bGetShowObjectBorders() { return static_cast<char>(m_borderStyle); }
    virtual char bSetReplaceOnOpening(char flag) { return static_cast<char>(m_replaceOnOpening = flag); }
    virtual char bGetReplaceOnOpening() { return static_cast<char>(m_replaceOnOpening); }
    virtual char bSetVirtualContainer(char flag) { return static_cast<char>(m_virtualContainer = flag); }
    virtual char bGetVirtualContainer() { return static_cast<char>(m_virtualContainer); }
    virtual char bSetNeverWriteToDisk(char flag) { return static_cast<char>(m_neverWriteToDisk = flag); }
    virtual char bGetNeverWriteToDisk() { return static_cast<char>(m_neverWriteToDisk); }
    virtual int nSetBackgroundColor(int colour) { return m_backgroundColour = static_cast<int8_t>(colour); }
    virtual int nGetBackgroundColor() { return m_backgroundColour; }
    virtual char bSetMultipleSelection(char flag) { return static_cast<char>(m_multipleSelection = flag); }
    virtual char bGetMultipleSelection() { return static_cast<char>(m_multipleSelection); }
    virtual LONG lSetSelectionSize(LONG size) { return m_selectionSize = size; }
    virtual LONG lGetSelectionSize() { return m_selectionSize; }
    virtual int nSetTotalSearchSpecs(int total) { return m_totalSearchSpecs = total; }
    virtual int nGetTotalSearchSpecs() { return m_totalSearchSpecs; }
    virtual void SetFilter(const char* filter);
    virtual int GetFilter(char* buffer);
    virtual POINT* ptSetDrop(const POINT* point);
    virtual POINT* ptGetDrop() { return &m_dropPoint; }
    virtual HDC hSetContainerViewMemoryDC(HDC dc) { return m_viewMemoryDC = dc; }
    virtual HDC hGetContainerViewMemoryDC() { return m_viewMemoryDC; }
    virtual int nSetTopMargin(int margin) { return m_topMargin = margin; }
    virtual int nGetTopMargin() { return m_topMargin; }
    virtual int nSetLeftMargin(int margin) { return m_leftMargin = margin; }
    virtual int nGetLeftMargin() { return m_leftMargin; }
    virtual int nSetGridWidth(int width) { return m_gridWidth = width; }
    virtual int nGetGridWidth() { return m_gridWidth; }
    virtual int nSetCellHeight(int height) { return m_cellHeight = height; }
    virtual int nGetCellHeight() { return m_cellHeight; }
    virtual int nSetCellWidth(int width) { return m_cellWidth = width; }
    virtual int nGetCellWidth() { return m_cellWidth; }
    // Stores nothing in row layout, where row positions are kept by the scrolling code.
    virtual void nSetVscrollPos(int position);
    virtual int nGetVscrollPos() { return m_vscrollPos; }
    virtual int nSetVscrollInc(int increment) { return m_vscrollInc = increment; }
    virtual int nGetVscrollInc() { return m_vscrollInc; }
    virtual int nSetVscrollMax(int maximum) { return m_vscrollMax = maximum; }
    virtual int nGetVscrollMax() { return m_vscrollMax; }
    virtual int nSetHscrollPos(int position) { return m_hscrollPos = position; }
    virtual int nGetHscrollPos() { return m_hscrollPos; }
    virtual int nSetHscrollInc(int increment) { return m_hscrollInc = increment; }
    virtual int nGetHscrollInc() { return m_hscrollInc; }
    virtual int nSetHscrollMax(int maximum) { return m_hscrollMax = maximum; }
    virtual int nGetHscrollMax() { return m_hscrollMax; }
    virtual int ySetBottomMostObject(int y) { return m_bottomMostObject = y; }
    virtual int yGetBottomMostObject() { return m_bottomMostObject; }
    virtual int xSetRightMostObject(int x) { return m_rightMostObject = x; }
    virtual int xGetRightMostObject() { return m_rightMostObject; }
    virtual int nSetBottomMargin(signed char margin) { return m_bottomMargin = margin; }
    virtual int nGetBottomMargin() { return m_bottomMargin; }
    virtual int nSetRightMargin(signed char margin) { return m_rightMargin = margin; }
    virtual int nGetRightMargin() { return m_rightMargin; }
    virtual char bSetShowPathTree(char flag) { return static_cast<char>(m_showPathTree = flag); }
    virtual char bGetShowPathTree() { return static_cast<char>(m_showPathTree); }
    virtual int nSetFont(int font) { return static_cast<int8_t>(m_font = static_cast<BYTE>(font)); }
    virtual int nGetFont() { return static_cast<int8_t>(m_font); }
    virtual UINT uSetContainerPaintMode(UINT mode) { return m_paintMode = mode; }
    virtual UINT uGetContainerPaintMode() { return m_paintMode & 0xFF; }
    virtual QuelmContainer* pSetConnectedContainer(QuelmContainer* c)
    {
        m_connectedSerial = QkLiveSerial(c);
        return m_connectedContainer = c;
    }
    virtual QuelmContainer* pGetConnectedContainer() { return m_connectedContainer; }
    // The connected container while the one stored lives, else null.
    QuelmContainer* pGetLiveConnectedContainer() const
    {
        return QkIsLiveObject(m_connectedContainer, m_connectedSerial) ? m_connectedContainer : nullptr;
    }
    virtual QuelmContainer* pSetHistoryContainer(QuelmContainer* c) { return m_historyContainer = c; }
    virtual QuelmContainer* pGetHistoryContainer() { return m_historyContainer; }
    virtual QuelmObject* pSetObjectOpenedFrom(QuelmObject* o)
    {
        m_objectOpenedFromSerial = QkLiveSerial(o);
        return m_objectOpenedFrom = o;
    }
    virtual QuelmObject* pGetObjectOpenedFrom() { return m_objectOpenedFrom; }
    // The object opened from while the one stored lives, else null.
    QuelmObject* pGetLiveObjectOpenedFrom() const
    {
        return QkIsLiveObject(m_objectOpenedFrom, m_objectOpenedFromSerial) ? m_objectOpenedFrom : nullptr;
    }
    virtual QuelmFind* pGetFind() { return m_find; }
    virtual QuelmFind* pSetFind(QuelmFind* find) { return m_find = find; }
    virtual void SetSearchSpecs(const char* s1, int k1, const char* s2, int k2, const char* s3, int k3,
                                const char* s4, int k4, const char* s5, int k5);
    virtual int GetSearchSpec(int slot, char* buffer);
    virtual void SetSearchSpec(int slot, const char* spec);
    virtual RECT* rcGetRelativeRect(const RECT* rectangle);
    virtual POINT* ptGetRelativePoint(const POINT* point);

    // Layout records. The string and conversion operations overload the object's; the
    // object's string reader stays callable on a container for its child records.
    using QuelmObject::ConvertContainerContro_fstruct;
    using QuelmObject::ConvertObjectContro_fstruct;
    using QuelmObject::StreamInVariableStrings;
    using QuelmObject::StreamOutVariableStrings;
    // The ten header strings through the given stream or the container's: 0 (also
    // without a stream), -1 when the data or the stream falls short.
    virtual int StreamInVariableStrings(QuelmStream* stream, VARIABLESTRINGSCONTAINERCTR_fstrUCT* strings);
    virtual int StreamOutVariableStrings(QuelmStream* stream, VARIABLESTRINGSCONTAINERCTR_fstrUCT* strings);
    virtual int ConvertObjectContro_fstruct(OBJECTCTR_fstrUCT* record, VARIABLEOBJECTCTR_fstrUCT16* variable,
                                            VARIABLESTRINGSOBJECTCTR_fstrUCT* strings);
    virtual int ConvertContainerContro_fstruct(CONTAINERCTR_fstrUCT* record, VARIABLECONTAINERCTR_fstrUCT16* variable,
                                               VARIABLESTRINGSCONTAINERCTR_fstrUCT* strings);
    // Fixed records of versions 1 and 2: the bytes read; only the full size is a record.
    virtual int StreamInContainerCtrlStruct(QuelmStream* stream, CONTAINERCTR_fstrUCT* record);
    virtual void ConvertContainerCtrlStruct16To32(CONTAINERCTR_fstrUCT16* from, CONTAINERCTR_fstrUCT* to);
    virtual int StreamInObjectCtrlStruct(QuelmStream* stream, OBJECTCTR_fstrUCT* record);
    virtual void ConvertObjectCtrlStruct16To32(OBJECTCTR_fstrUCT16* from, OBJECTCTR_fstrUCT* to);
    virtual int BroadcastToChildren(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    virtual int DefChildMessageHandlersProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) { return 1; }
    virtual void InitializeContainer();
    virtual void InitHeaderBar();
    virtual void InitToolBar() {}
    virtual void InitStatusBar() {}
    virtual void RenderStatus(HDC dc) {}
    virtual void InitializeStatus() {}
    virtual void RemoveStatus() {}
    virtual void RenderStatusGuage(HDC dc) {}
    virtual void InitializeStatusGuage() {}
    virtual void RemoveStatusGuage() {}
    virtual void SetStatusInfo(const char* text) {}
    virtual void GetStatusInfo(char* buffer) {}
    virtual void lSetStatusMax(LONG maximum) {}
    virtual LONG lGetStatusMax() { return 0; }
    virtual void lSetStatusCurrent(LONG current) {}
    virtual LONG lGetStatusCurrent() { return 0; }
    virtual void bSetDisplayStatusOn() {}
    virtual void bSetDisplayStatusOff() {}
    virtual char bGetDisplayStatus() { return 0; }
    // A new open message handler of that title; null for no title.
    virtual QuelmObject* AddHandler(const char* title);

    // The history of visited layouts and URLs: a container of entries whose selection is
    // the current one. Opening reads it from a layout file when one is named.
    virtual void OpenHistory(char* file);
    // A new entry for the object after the current one, which drops every later entry.
    virtual void AddHistoryObject(QuelmObject* object);
    virtual void SetCurrentHistoryObject(QuelmObject* object);
    virtual QuelmObject* GetPreviousHistoryObject();
    virtual QuelmObject* GetNextHistoryObject();

    // The container window's message procedure.
    LRESULT MessageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    // Offers the message to every message handler below; 0 when one consumed it.
    virtual int BroadcastToChildMessageHandlers(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // The object under a point of the container's window; the container itself when no child is hit.
    virtual void ChildObjectFromPoint(POINT* point, OBJECTFROMPOINTSTRUCT* result, unsigned char unused,
                                      unsigned int flags);

    // Windows. The container's own window by its window type (not for style bit 0x100),
    // the windows of its descendants, and a new window elsewhere for a floated container.
    void CreateObjectWindow(HWND parent, DWORD style, void* createParam) override;
    virtual void CreateChildObjectWindows(HWND parent, DWORD style, void* createParam);
    virtual void FloatObjectWindow(int positionMethod, RECT* area, HWND parentWindow, DWORD style);
    virtual void SetObjectWindowText(char* text);
    // Cell size and column and row counts for a view type and a position method.
    virtual void GetRecommendedCellArea(RECT* cell, int& columns, int& rows, int positionMethod, int viewType,
                                        int showIcons, int showText);
    virtual void GetRecommendedMargins(int& left, int& top, int& right, int& bottom, int viewType);
    // One rectangle shared by all containers, overwritten by the next call; -1 arguments
    // take the container's own values.
    virtual RECT* rcGetRecommendedImageArea(int positionMethod, RECT* base, int viewType, int showIcons, int showText);
    // Lays the children out for the view type and sets the scroll ranges.
    virtual void ArrangeChildren(int force, int columns, int cellWidth, int cellHeight);
    virtual void SetObjectWindowScrollBars();
    // Docks child containers and dividers along the edges; one child container fills the rest.
    virtual void AlignChildContainers();
    // Equal columns (view type 25) or the columns of a header bar (view type 19).
    virtual void AlignChildren();
    // The base container neither copies, moves, erases, renames nor places marked
    // children; derived ones do.
    virtual int CopyMoveMarkedChildren(QuelmContainer* target, QuelmContainer* unused, int operation, int x, int y,
                                       int flags, QuelmObject* after);
    virtual int EraseMarkedChildren(QuelmContainer* container, int p2);
    virtual int RenameSelectedChildren(char* text);
    virtual void PositionMarkedChildren(int x, int y);

    // Painting: the background and the windowless children.
    void Paint(int mode, HDC dc, RECT* rect) override;
    void Render(int mode, HDC dc, RECT* rect) override;
    void RenderImageBackground(int mode, HDC dc, RECT* rect) override;
    void RenderImage(int mode, HDC dc, RECT* rect) override;
    void Show(int showCommand, int force) override;
    void AssignImage() override;
    HBITMAP CreateThumbnail(int width, int height) override;
    virtual void PaintRequestedChildren(int mode, HDC dc, RECT* rect);
    // Non-zero when the container drew (or suppressed) that part of the child.
    virtual int RenderDefaultChildImageBackground(QuelmObject* child, int mode, HDC dc, RECT* rect);
    virtual int RenderDefaultChildImage(QuelmObject* child, int mode, HDC dc, RECT* rect);
    virtual int RenderDefaultChildTitleBackground(QuelmObject* child, int mode, HDC dc, RECT* rect);
    virtual int RenderDefaultChildTitle(QuelmObject* child, int mode, HDC dc, RECT* rect);
    virtual void RenderReverse(int mode, HDC dc, RECT* rect);
    // rect null: the paint window's client rectangle.
    virtual void RenderChildren(int mode, HDC dc, RECT* rect, int reverse);
    virtual void RenderImageBackgroundBitmap(HBITMAP bitmap, HDC dc, POINT* point);
    // Deferred painting: nests up to 255 deep; the end of the last one arranges and repaints.
    virtual void DeferPaint();
    virtual int EndDeferPaint(int force);
    virtual int IsInDeferPaint();

    // Greys (gray non-zero) or ungreys the object with the control ID and repaints it;
    // 0 when no object has it.
    virtual int GrayChildState(unsigned int controlID, int gray);
    // The font number the container should use, made in the font manager; the font
    // field is not changed.
    virtual int GetRecommendedFontForContainer();
    virtual HBRUSH GetRecommendedBackgroundBrushForContainer();

    // Sorts the children by the sort type; the argument has no effect.
    virtual void SortChildren(int unused);

    // Loading: the header of a layout file, the child count and title of another one.
    // 0, or -1 for a file that cannot be opened or read, a null name, or a layout that
    // names itself or nests too deep.
    virtual int LoadHeader(char* name);
    virtual int ReLoadHeader(char* name);
    // Filling: the child records, then each search spec; the last spec's result.
    virtual int Fill(QuelmStream* stream);
    // 0, or -1 for a stream that cannot be had or data that ends early.
    virtual int FillWithPersistantObjects(QuelmStream* stream);
    // By search-spec kind; -14 for an unknown kind.
    virtual int FillWithSearchSpec(int kind, char* spec, int unused);
    // Loads the next slice of a container filled from a file search: mode 1 as far as
    // the view needs, else for the search's time slice.
    virtual int FillIncrementally(int mode);
    // Clones the children of `source` whose title (22), file (23) or any (24) holds the
    // pattern; the children are taken before any clone is added.
    virtual void FillIntelligently(int field, char* pattern, QuelmContainer* source);
    // HTML pages and hot lists are not read or written: each answers 1, the title 0.
    virtual int ImportHTMLFile(char* file);
    virtual int GetControlText(char* text, char* result);
    virtual int GetNextControl(char* text, char* result);
    virtual int ImportNCSAHOTLIST(char* file);
    virtual int ExportFolderToHTML(char* file);
    virtual int GetHTMLTitle(char* file, char* title);
    // Deletes every child.
    void DeleteChildren();

    // Lookups over the tree of children. Object first: the container, then each child
    // before the objects inside it. Inside first: the objects inside a child container
    // before the child; the container itself is never tested.
    virtual QuelmContainer* pGetViewContainer();
    virtual QuelmContainer* pGetFrameContainer();
    // Criteria: 1 the object itself, 2 its responder, 3 title, 4 file, 5 URL (without
    // regard to case), 6 class ID. Object first; null for any other criterion.
    QuelmObject* ChildObjectFromSearchCriteria(int criterion, void* key);
    QuelmObject* ChildObjectFromHwnd(HWND window);
    QuelmObject* ChildObjectFromMRIIndex(int index);
    // The child with the control ID anywhere under this container, inside first, or null.
    QuelmObject* ChildObjectFromControlID(UINT controlID);
    HWND hwndFromControlID(UINT controlID);
    QuelmObject* ChildObjectFromTitle(char* title);
    // Sets (on 1) or clears (on 0) state bits of the direct children.
    void SetStateForAllChildren(int on, int bits);
    HCURSOR hGetObjectCursor() override;
    void GetRecommendedImageFile(char* buffer) override;
    // The current entry of the container's file search as a new child at the tail.
    QuelmObject* AddSearchSpecObject(char* directory, int checkDuplicates);
    // A new child by class ID after `after` (null: at the tail), titled and placed.
    virtual QuelmObject* InstantiateObject(int classID, QuelmObject* after, char* title, char* file);

    // Selection and focus.
    int GetTotalChildrenInState(int bits);
    virtual void FocusFirstChild();
    void SelectAnObject(QuelmObject* object);
    // The object alone selected and focused; with scroll, scrolled into view; with act,
    // opened as a click opens.
    virtual void SelectSingleObject(QuelmObject* object, int act, int scroll);
    void ExtendSelection(QuelmObject* anchor, QuelmObject* target, int unselectOthers);
    // The child that stands for the selection, or null.
    virtual QuelmObject* GetSelection();
    QuelmObject* ObjectFromContainer(QuelmContainer* opened);
    QuelmContainer* ContainerFromOpenedObject(QuelmObject* object);
    QuelmContainer* ContainerFromOpenedFile(char* file);
    QuelmContainer* VisibleContainerFromOpenedFile(char* file);
    int IsObjectAlreadyOpenOnTheScreen(QuelmObject* object, int value, int bringToFront);
    virtual void BringWindowToFront();
    // Clicks the child whose mnemonic (the character after its first "&") is the key.
    int CheckForAccelerators(char key, POINT* clickPoint);
    QuelmObject* AnnotateContainer(POINT* point, char* text);

    // Selection, focus and viewport bookkeeping. With null the current object is
    // cleared, or, when there is none, the first child becomes current.
    QuelmObject* pSetCurrentObject(QuelmObject* o);
    // A current object that was unlinked gives way to the first child.
    QuelmObject* pGetCurrentObject();
    QuelmObject* pSetHitObject(QuelmObject* o) { return m_hitObject = o; }
    QuelmObject* pGetHitObject() const { return m_hitObject; }
    QuelmObject* pSetFirstObjectSelected(QuelmObject* o) { return m_firstSelected = o; }
    QuelmObject* pGetFirstObjectSelected() const { return m_firstSelected; }
    QuelmObject* pSetLastObjectSelected(QuelmObject* o) { return m_lastSelected = o; }
    QuelmObject* pGetLastObjectSelected() const { return m_lastSelected; }
    QuelmObject* pSetHighestObjectSelected(QuelmObject* o) { return m_highestSelected = o; }
    QuelmObject* pGetHighestObjectSelected() const { return m_highestSelected; }
    QuelmObject* pSetLowestObjectSelected(QuelmObject* o) { return m_lowestSelected = o; }
    QuelmObject* pGetLowestObjectSelected() const { return m_lowestSelected; }
    QuelmObject* pSetFirstObjectInViewPort(QuelmObject* o) { return m_firstInViewPort = o; }
    QuelmObject* pGetFirstObjectInViewPort();
    QuelmObject* pGetLastObjectInViewPort();
    // 1-based row of a visible child of a row layout, else 0.
    int nGetChildViewPortIndex(QuelmObject* child);
    // 1-based place in the child list, 0 for no child of this container.
    int nGetChildIndex(QuelmObject* child);
    // Brings a row view up to date after `child` was inserted at the 1-based `index`.
    virtual int UpdateViewPortList(QuelmObject* child, int index);
    // The next child from the current object whose title (field 1), file (2) or params
    // (4) contain the text; direction 1 forward, else backward; null when none does.
    virtual QuelmObject* FindStringInChild(const char* text, unsigned int unused, int direction, int caseSensitive,
                                           unsigned int field);
    QuelmContainer* pGetHandlerContainer() const { return m_handlerContainer; }

    // Fields read directly by layout edit mode.
    int nGetSnapGrid() const { return m_snapGrid; }
    int nSetSnapGrid(int grid) { return m_snapGrid = grid; }
    int nGetSavedBackgroundColor() const { return m_savedBackgroundColour; }
    int nSetSavedBackgroundColor(int colour) { return m_savedBackgroundColour = colour; }

    // Drag and drop: the container dragged as an outline of its window, floated or docked
    // where it is dropped, and as a target that copies, moves or places what is dropped.
    int DropThisObject(HWND window, USHORT keys, POINT* point) override;
    int PrepDrag(HWND window, USHORT keys, POINT* point) override;
    int WillIAcceptTheDraggedObjects() override;
    LONG QueryContinueDrag(int escape, ULONG keyState) override;
    LONG GiveFeedback(ULONG effect, HDC dc, int x, int y) override;
    LONG Drop(QuelmObject* dataObject, ULONG keys, POINT* point, ULONG* effect) override;
    int AmIDeleteable() override;
    int AmIOperable(int operations) override;
    // Marks (on 1) or unmarks the selected children of the drag's source parent.
    void MarkDraggedObjects(int on);

    // The children opened together with the container.
    void OpenAutoOpenChildren();
    void CloseAutoOpenChildren();
    void ConnectResponderObjects();

private:
    // The steps of a fill after the child records: the search specs' children, the sort,
    // and the open flag kept only where a container opened from the child's file exists.
    // The result is the last search spec's.
    int FillFromSearchSpecs();

    // Selection helpers.
    int RowIndex(QuelmObject* child);
    void NotifySelection(QuelmObject* child, int selected);
    void Select(QuelmObject* child);
    void Unselect(QuelmObject* child);
    void ReplaceHighest(QuelmObject* object, int order);
    void ReplaceLowest(QuelmObject* object, int order);
    void GrowRangeByRow(QuelmObject* object);
    void ScrollIntoView(QuelmObject* object);
    QuelmObject* ObjectWithMnemonic(char key);

    // Parts of the message procedure.
    void PaintWindow(HWND window);
    void TimerProc(HWND window, WPARAM wParam, LPARAM lParam);
    void CheckViewMenu(HMENU menu);
    void HorizontalScroll(WPARAM wParam);
    void VerticalScroll(WPARAM wParam);
    LRESULT KeyboardProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT MouseProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT CommandProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // A method per input message (kit/QuelmContainerInput.cpp), sharing the message's context.
    using InputContext = quelm_input::InputContext;
    LRESULT OnKeyDown(InputContext& in);
    LRESULT OnKeyUp(InputContext& in);
    LRESULT OnChar(InputContext& in);
    LRESULT OnSysChar(InputContext& in);
    LRESULT OnEscapeKey(InputContext& in);
    LRESULT OnSpaceKey(InputContext& in, QuelmObject* f0);
    LRESULT OnF8Key(InputContext& in, QuelmObject* f0);
    LRESULT OnMouseMove(InputContext& in);
    LRESULT OnLeftButtonDown(InputContext& in);
    LRESULT OnLeftButtonUp(InputContext& in);
    LRESULT OnLeftButtonDoubleClick(InputContext& in);
    LRESULT OnRightButtonDown(InputContext& in);
    LRESULT OnRightButtonUp(InputContext& in);

    // The commands (kit/QuelmContainerCommands.cpp): a table from command ID to one of these,
    // each given the row's value; a command without a row is passed on.
    void OnDeleteCommand(InputContext& in, int);
    void OnShowTextCommand(InputContext& in, int showText);
    void OnShowIconsCommand(InputContext& in, int showIcons);
    void OnSortCommand(InputContext& in, int sortType);
    void OnAutoArrangeCommand(InputContext& in, int);
    void OnNewFolderCommand(InputContext& in, int);
    void OnIconsCommand(InputContext& in, int showIcons);
    void OnListCommand(InputContext& in, int);
    void OnDetailsCommand(InputContext& in, int);
    void OnTreeCommand(InputContext& in, int);
    void OnPaletteCommand(InputContext& in, int);
    void OnNewWorldCommand(InputContext& in, int);
    void OnPasteCommand(InputContext& in, int);
    void OnCopyCommand(InputContext& in, int cut);
    void OnArrangeCommand(InputContext& in, int);
    void OnGrayCommand(InputContext& in, int gray);
    void OnOpenContainerCommand(InputContext& in, int);
    void OnURLCommand(InputContext& in, int retrieve);
    void OnWorldReport(InputContext& in, int);
    LRESULT PassCommandOn(InputContext& in);
    // Steps the commands share.
    void ClearDragMarks();
    void ReloadView();
    void SelectFirstChild();
    void ShowIconsOrList(int showIcons, int viewType);

    void ReleaseSearchSpecs();
    // Deletes the history container, the finder and the handler container it owns.
    void DeleteOwned();
    // Takes another container's background colour, with a brush of its own for a colour
    // made for that container.
    void TakeBackgroundColour(int colour);

    int32_t m_snapGrid = 0;
    int32_t m_savedBackgroundColour = 0;
    int8_t m_version = 6;
    int32_t m_totalObjects = 0;
    int32_t m_totalPersistentObjects = 0;
    int m_filter = 0;
    ULONG m_classFlags = 0;
    int8_t m_windowType = 5;
    int8_t m_viewType = 2;
    int8_t m_backgroundType = 0;
    int8_t m_showIcons = 2;
    int8_t m_showText = 1;
    int8_t m_sortType = 0;
    BYTE m_font = 1;
    BYTE m_borderStyle = 0;
    BYTE m_sortAscending = 0;
    BYTE m_focusable = 1;
    BYTE m_dontPaintNow = 0;
    BYTE m_replaceOnOpening = 0;
    BYTE m_virtualContainer = 0;
    BYTE m_mappedToDirectory = 0;
    BYTE m_neverWriteToDisk = 0;
    int8_t m_backgroundColour = 15;
    BYTE m_multipleSelection = 1;
    int32_t m_selectionSize = 0;
    int32_t m_totalSearchSpecs = 0;
    POINT m_dropPoint = {0, 0};
    int m_searchSpecs[QK_SEARCH_SPEC_COUNT] = {};
    int8_t m_searchSpecKinds[QK_SEARCH_SPEC_COUNT] = {};
    HDC m_viewMemoryDC = nullptr;
    int32_t m_topMargin = 0;
    int32_t m_leftMargin = 0;
    int32_t m_gridWidth = 0;
    int32_t m_cellHeight = 0;
    int32_t m_cellWidth = 0;
    int32_t m_vscrollPos = 0;
    int32_t m_vscrollInc = 0;
    int32_t m_vscrollMax = 0;
    int32_t m_hscrollPos = 0;
    int32_t m_hscrollInc = 0;
    int32_t m_hscrollMax = 0;
    int32_t m_bottomMostObject = 0;
    int32_t m_rightMostObject = 0;
    int32_t m_bottomMargin = 0;
    int32_t m_rightMargin = 0;
    BYTE m_showPathTree = 0;
    UINT m_paintMode = 0;
    uint32_t m_spare = 0;
    QuelmContainer* m_connectedContainer = nullptr;
    uint64_t m_connectedSerial = 0;
    QuelmObject* m_highestSelected = nullptr;
    QuelmObject* m_lowestSelected = nullptr;
    QuelmObject* m_firstSelected = nullptr;
    QuelmObject* m_lastSelected = nullptr;
    QuelmObject* m_objectOpenedFrom = nullptr;
    uint64_t m_objectOpenedFromSerial = 0;
    QuelmFind* m_find = nullptr;
    QuelmObject* m_currentObject = nullptr;
    QuelmObject* m_firstInViewPort = nullptr;
    QuelmObject* m_hitObject = nullptr;
    QuelmContainer* m_historyContainer = nullptr;
    QuelmContainer* m_handlerContainer = nullptr;
    // The container that owns this one as its history or handler container.
    QuelmContainer* m_owner = nullptr;
};
