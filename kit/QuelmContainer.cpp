/*
 * Gives a container its life cycle: counting it with the container manager, copying another one's
 * settings, opening and closing its children, and releasing its window, brush, cached strings and
 * related containers at the end. Filter and search specifications are kept as string cache
 * handles, so each replacement gives the old handle back first. Cloning runs through
 * AbsorbAttributes, which copies settings but neither the children nor the owned history, finder
 * and handler container. InitializeContainer and Close frame the time a container is in use, and
 * the destructor calls Close once more before it takes anything apart.
 */
#include "kit/QuelmContainer.h"

#include <cstring>
#include <new>

#include "kit/QuelmContainerMgr.h"
#include "kit/QuelmDragDropMgr.h"
#include "kit/QuelmFind.h"
#include "kit/QuelmInstantiationMgr.h"
#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmTextUtil.h"
#include "kit/QuelmVocabulary.h"

namespace {

constexpr UINT kMessageContainerCloses = 0x46D;
constexpr UINT kModeLayoutEdit = 0x2;
// The first free slot of the brush table: colours from here on are brushes made for a container.
constexpr int kFirstContainerBrush = QK_FIXED_BRUSH_COUNT;
// The window colour: the background of a fresh container.
constexpr int kDefaultBackgroundColour = 15;

// View types whose containers never take the focus.
bool IsUnfocusableViewType(int viewType)
{
    switch (viewType) {
    case QK_VIEW_NONE:
    case QK_VIEW_TEXT:
    case QK_VIEW_UNFOCUSABLE_10:
    case QK_VIEW_TABS:
    case QK_VIEW_FREE:
    case QK_VIEW_PALETTE:
    case QK_VIEW_DOCKING_FRAME:
    case QK_VIEW_TEXT_2:
    case QK_VIEW_HEADER_BAR:
    case QK_VIEW_DOTTED_FRAME:
    case QK_VIEW_ALIGNED_GRID:
    case QK_VIEW_UNFOCUSABLE_24:
    case QK_VIEW_EQUAL_COLUMNS: return true;
    default:
        return false;
    }
}

bool SessionShuttingDown(QuelmContainer* sessionContainer)
{
    // Without a session container the answer is false, so Close then still updates the object the
    // container was opened from.
    return sessionContainer && (sessionContainer->nGetState() & QUELM_STATE_SHUTTINGDOWN);
}

}  // namespace

QuelmContainer* QkAsContainer(QuelmObject* object) { return dynamic_cast<QuelmContainer*>(object); }

QuelmContainer::QuelmContainer(unsigned int classID, QuelmContainer* parent, QuelmObject* after,
                               QuelmSessionMgr* manager)
    : QuelmObject(classID, parent, after, manager)
{
    // Counted only with a session manager; the destructor takes the count back under the same
    // condition, which keeps the two balanced.
    if (QuelmContainerMgr* containers = manager ? pGetQuelmContainerMgr() : nullptr)
        containers->nIncrementContainerCount();
}

QuelmContainer::QuelmContainer(QuelmObject* source, QuelmContainer* parent, QuelmObject* after,
                               QuelmSessionMgr* manager)
    : QuelmObject(source, parent, after, manager)
{
    // Has to run before the resets below, because it copies the source's child total, memory DC
    // and related pointers that they clear again. Flag 0 leaves out the QuelmObject part, for
    // which the base constructor was already given the source.
    AbsorbAttributes(source, 0);
    // A clone starts without children and owns nothing of the source: no window, no
    // memory DC, no stream, and no pointers into the source's related containers.
    m_totalObjects = 0;
    m_hwndObject = nullptr;
    m_viewMemoryDC = nullptr;
    m_connectedContainer = nullptr;
    m_objectOpenedFrom = nullptr;
    if (QuelmContainerMgr* containers = manager ? pGetQuelmContainerMgr() : nullptr)
        containers->nIncrementContainerCount();
}

QuelmContainer::~QuelmContainer()
{
    // Comes first because closing broadcasts to the children and closes them, which needs both the
    // children and the window. In a destructor this is the container's own Close, not an override
    // in a derived class.
    Close();

    // The first child is read anew on each pass, so the loop relies on a deleted child leaving the
    // list.
    while (QuelmObject* child = pGetFirstChild())
        delete child;

    // Only a capture held by this container or its windows is released.
    if (QuelmContainerMgr* containers = pGetQuelmContainerMgr()) {
        // The container manager's capture and the Windows mouse capture are separate records, so
        // each is checked and released by itself.
        if (containers->GetCapture() == this)
            containers->ReleaseCapture();
    }
    HWND capture = GetCapture();
    if (capture && m_hwndObject && (capture == m_hwndObject || IsChild(m_hwndObject, capture)))
        ReleaseCapture();

    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    // IsWindow guards against a handle whose window is already destroyed.
    if (m_hwndObject && IsWindow(m_hwndObject)) {
        HWND window = m_hwndObject;
        // An MDI child has to be destroyed by its client window through WM_MDIDESTROY, so that the
        // client keeps its own list of children right; other windows are destroyed directly.
        if (m_windowType == QK_WINDOW_MDI_CHILD && resources && resources->hwndGetAppClientWindow())
            SendMessageA(resources->hwndGetAppClientWindow(), WM_MDIDESTROY, reinterpret_cast<WPARAM>(window), 0);
        else
            DestroyWindow(window);
        // The resource manager must not go on naming a destroyed window. The comparison uses the
        // local copy, since destroying a window runs its message handling, which can change the
        // member.
        if (resources && resources->hwndGetAppWindow() == window)
            resources->hwndSetAppWindow(nullptr);
        if (resources && resources->hwndGetAppClientWindow() == window)
            resources->hwndSetAppClientWindow(nullptr);
    }
    m_hwndObject = nullptr;

    ReleaseSearchSpecs();

    // The partner's link is cleared only if it still points back here; it may have been connected
    // to another container since.
    if (m_connectedContainer && m_connectedContainer->pGetConnectedContainer() == this)
        m_connectedContainer->pSetConnectedContainer(nullptr);
    m_connectedContainer = nullptr;

    if (pGetSessionMgr()) {
        // The session's own container is taken out of the session; for any other one the container
        // manager is told to drop its references.
        if (pGetSessionContainer() == this) {
            pSetSessionContainer(nullptr);
        } else if (QuelmContainerMgr* containers = pGetQuelmContainerMgr()) {
            containers->ForgetContainer(this);
        }
        if (QuelmContainerMgr* containers = pGetQuelmContainerMgr())
            containers->nDecrementContainerCount();
        if (QuelmDragDropMgr* dragDrop = pGetQuelmDragDropMgr()) {
            if (dragDrop->pGetClipboardContainer() == this)
                dragDrop->pSetClipboardContainer(nullptr);
        }
    }

    // Only colours from the free slots are brushes made for one container; the fixed ones below
    // them are shared and stay.
    if (m_backgroundColour >= kFirstContainerBrush && resources)
        resources->DeleteABrush(m_backgroundColour);

    // The owned containers; a related container that dies first clears its slot here.
    if (m_owner) {
        // DeleteOwned clears m_owner before it deletes, so these lines matter when something else
        // deletes the history or handler container. They keep the owner from deleting it a second
        // time.
        if (m_owner->m_historyContainer == this)
            m_owner->m_historyContainer = nullptr;
        if (m_owner->m_handlerContainer == this)
            m_owner->m_handlerContainer = nullptr;
    }
    DeleteOwned();
}

void QuelmContainer::TakeBackgroundColour(int colour)
{
    // A colour from the free slots of the brush table names a brush that its container
    // gives back when it dies: a copy makes a brush of its own with the same colour,
    // so that neither frees the other's. Without a free slot the copy keeps the default.
    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    const int old = m_backgroundColour;
    // The old brush goes first, so its slot is free for the new one. An equal number is left
    // alone, because deleting it would free the very brush whose colour is read below.
    if (old >= kFirstContainerBrush && old != colour && resources)
        resources->DeleteABrush(old);
    if (colour >= kFirstContainerBrush && resources && resources->hGetBrush(colour)) {
        const int own = resources->CreateABrush(resources->GetBrushColor(colour));
        colour = own >= kFirstContainerBrush ? own : kDefaultBackgroundColour;
    }
    nSetBackgroundColor(colour);
}

// Each slot and back link is cleared before its delete, so the dying container finds no owner and
// does not reach back into this one. Calling it again is harmless, as the slots are then null.
void QuelmContainer::DeleteOwned()
{
    if (QuelmContainer* history = m_historyContainer) {
        m_historyContainer = nullptr;
        history->m_owner = nullptr;
        delete history;
    }
    delete m_find;
    m_find = nullptr;
    if (QuelmContainer* handlers = m_handlerContainer) {
        m_handlerContainer = nullptr;
        handlers->m_owner = nullptr;
        delete handlers;
    }
}

QuelmObject* QuelmContainer::Clone(QuelmContainer* parent, QuelmObject* after)
{
    // Answers null when memory runs out. The children are not cloned along.
    return new (std::nothrow) QuelmContainer(this, parent, after, pGetSessionMgr());
}

void QuelmContainer::AbsorbAttributes(QuelmObject* object, int flag)
{
    QuelmContainer* source = QkAsContainer(object);
    // Absorbing itself would release the filter, search specs and owned containers before they
    // could be copied.
    if (source == this)
        return;
    if (source) {
        m_snapGrid = source->m_snapGrid;
        m_savedBackgroundColour = source->m_savedBackgroundColour;
        nSetVersion(source->nGetVersion());
        nSetContainerClassFlags(source->nGetContainerClassFlags());
        bSetMappedToDirectory(source->bGetMappedToDirectory());
        nSetTotalObjects(source->nGetTotalObjects());
        nSetWindowType(source->nGetWindowType());
        nSetViewType(source->nGetViewType());
        nSetBackgroundType(source->nGetBackgroundType());
        nSetShowIcons(source->nGetShowIcons());
        nSetShowText(source->nGetShowText());
        nSetSortType(source->nGetSortType());
        bSetSortAscending(source->bGetSortAscending());
        bSetFocusable(source->bGetFocusable());
        nSetBorderStyle(source->nGetBorderStyle());
        bSetReplaceOnOpening(source->bGetReplaceOnOpening());
        bSetVirtualContainer(source->bGetVirtualContainer());
        bSetNeverWriteToDisk(source->bGetNeverWriteToDisk());
        lSetSelectionSize(source->lGetSelectionSize());
        nSetTotalPersistantObjects(source->nGetTotalPersistantObjects());
        // Has to come before the spec copies below, because SetSearchSpec refuses a slot above the
        // total. With a total of 2, slots 0 to 2 are copied and slots 3 and 4 stay without a text.
        nSetTotalSearchSpecs(source->nGetTotalSearchSpecs());
        ptSetDrop(source->ptGetDrop());

        // Texts pass through a buffer of QK_SEARCH_SPEC_SIZE bytes; each gets a handle of
        // its own, and the handles this container held are released.
        char text[QK_STRING_COPY_SIZE];
        ReleaseSearchSpecs();
        source->GetFilter(text);
        // Cuts the filter to 147 characters and the terminator; the specs below are cut the same
        // way.
        text[QK_SEARCH_SPEC_SIZE - 1] = '\0';
        SetFilter(text);
        for (int slot = 0; slot < QK_SEARCH_SPEC_COUNT; ++slot) {
            m_searchSpecKinds[slot] = source->m_searchSpecKinds[slot];
            source->GetSearchSpec(slot, text);
            text[QK_SEARCH_SPEC_SIZE - 1] = '\0';
            SetSearchSpec(slot, text);
        }

        hSetContainerViewMemoryDC(source->hGetContainerViewMemoryDC());
        nSetTopMargin(source->nGetTopMargin());
        nSetLeftMargin(source->nGetLeftMargin());
        nSetGridWidth(source->nGetGridWidth());
        nSetCellHeight(source->nGetCellHeight());
        nSetCellWidth(source->nGetCellWidth());
        // Written directly because nSetVscrollPos stores nothing in row layout, where the source's
        // position would be lost.
        m_vscrollPos = source->nGetVscrollPos();
        nSetVscrollInc(source->nGetVscrollInc());
        nSetVscrollMax(source->nGetVscrollMax());
        nSetHscrollPos(source->nGetHscrollPos());
        nSetHscrollInc(source->nGetHscrollInc());
        nSetHscrollMax(source->nGetHscrollMax());
        ySetBottomMostObject(source->yGetBottomMostObject());
        xSetRightMostObject(source->xGetRightMostObject());
        // The setters take a signed char, so the cast loses nothing as long as the source's
        // margins were set through them too.
        nSetBottomMargin(static_cast<signed char>(source->nGetBottomMargin()));
        nSetRightMargin(static_cast<signed char>(source->nGetRightMargin()));
        bSetDontPaintNow(source->bGetDontPaintNow());
        bSetMultipleSelection(source->bGetMultipleSelection());
        bSetShowPathTree(source->bGetShowPathTree());
        TakeBackgroundColour(source->nGetBackgroundColor());
        nSetFont(source->nGetFont());

        uSetContainerPaintMode(0);
        pSetConnectedContainer(source->pGetConnectedContainer());
        pSetObjectOpenedFrom(source->pGetObjectOpenedFrom());

        // The history, handler container and finder are never shared; this container's
        // own ones go.
        DeleteOwned();
        // The source's pointers would name children of the source, so they are not taken over.
        // This container's own are cleared as well, even if it has children.
        m_firstSelected = m_lastSelected = m_highestSelected = m_lowestSelected = nullptr;
        m_currentObject = nullptr;
        m_hitObject = nullptr;
        m_firstInViewPort = nullptr;
        SetStyleFlagOff(QUELM_STYLE_INCREMENTAL);
    }
    // A source that is not a container skips everything above and can give only its object
    // attributes, and those only with a non-zero flag.
    if (flag)
        QuelmObject::AbsorbAttributes(object, flag);
}

// ---------------------------------------------------------------------------------
// Filter and search specifications

void QuelmContainer::SetFilter(const char* filter)
{
    // Without a resource manager the old filter stays. The old handle is released before the new
    // text is added, so the argument should not point at the string that handle keeps in the
    // cache.
    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    if (!resources)
        return;
    if (m_filter)
        resources->pGetStringCache()->RemoveStringFromCache(m_filter);
    m_filter = resources->pGetStringCache()->AddStringToCache(filter);
}

int QuelmContainer::GetFilter(char* buffer)
{
    if (!buffer)
        return 0;
    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    if (!resources) {
        buffer[0] = '\0';
        return 0;
    }
    // The buffer has to hold whatever CopyString writes; AbsorbAttributes passes
    // QK_STRING_COPY_SIZE bytes.
    return resources->CopyString(buffer, m_filter);
}

// The handles are zeroed even without a resource manager, so none is released twice. The kinds and
// the total stay as they were.
void QuelmContainer::ReleaseSearchSpecs()
{
    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    if (m_filter > 0 && resources)
        resources->pGetStringCache()->RemoveStringFromCache(m_filter);
    m_filter = 0;
    for (int& handle : m_searchSpecs) {
        if (handle > 0 && resources)
            resources->pGetStringCache()->RemoveStringFromCache(handle);
        handle = 0;
    }
}

// Replaces all five slots; a slot of kind 0 keeps no text. The total is a count, not the highest
// slot used: kinds 3, 0, 5, 0, 0 give 2. As GetSearchSpec refuses slots above the total, the kinds
// should be given from slot 0 on without gaps.
void QuelmContainer::SetSearchSpecs(const char* s1, int k1, const char* s2, int k2, const char* s3, int k3,
                                    const char* s4, int k4, const char* s5, int k5)
{
    const char* texts[QK_SEARCH_SPEC_COUNT] = {s1, s2, s3, s4, s5};
    const int kinds[QK_SEARCH_SPEC_COUNT] = {k1, k2, k3, k4, k5};
    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    m_totalSearchSpecs = 0;
    for (int slot = 0; slot < QK_SEARCH_SPEC_COUNT; ++slot) {
        if (m_searchSpecs[slot] && resources)
            resources->pGetStringCache()->RemoveStringFromCache(m_searchSpecs[slot]);
        m_searchSpecs[slot] = 0;
        m_searchSpecKinds[slot] = static_cast<int8_t>(kinds[slot]);
        if (kinds[slot] != 0) {
            if (resources)
                m_searchSpecs[slot] = resources->pGetStringCache()->AddStringToCache(texts[slot]);
            ++m_totalSearchSpecs;
        }
    }
}

// The result is the slot's kind, not a length, and a null buffer asks for the kind alone.
int QuelmContainer::GetSearchSpec(int slot, char* buffer)
{
    // A slot equal to the total passes: with a total of 2, slot 2 is read and slot 3 gives an
    // empty text and 0.
    if (slot < 0 || slot >= QK_SEARCH_SPEC_COUNT || slot > m_totalSearchSpecs) {
        if (buffer)
            buffer[0] = '\0';
        return 0;
    }
    if (buffer) {
        if (QuelmResourceMgr* resources = pGetQuelmResourceMgr())
            resources->CopyString(buffer, m_searchSpecs[slot]);
        else
            buffer[0] = '\0';
    }
    return m_searchSpecKinds[slot];
}

// Replaces only the text. The slot's kind and the total stay, so a caller adding a specification
// has to set those itself.
void QuelmContainer::SetSearchSpec(int slot, const char* spec)
{
    if (slot < 0 || slot >= QK_SEARCH_SPEC_COUNT || slot > m_totalSearchSpecs)
        return;
    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    if (!resources)
        return;
    if (m_searchSpecs[slot])
        resources->pGetStringCache()->RemoveStringFromCache(m_searchSpecs[slot]);
    m_searchSpecs[slot] = resources->pGetStringCache()->AddStringToCache(spec);
}

// ---------------------------------------------------------------------------------
// Small operations

POINT* QuelmContainer::ptSetDrop(const POINT* point)
{
    // Null leaves the point unchanged. The result points at the member itself, so writing through
    // it moves the drop point.
    if (point)
        m_dropPoint = *point;
    return &m_dropPoint;
}

// Turns container coordinates into window coordinates by taking off the scroll position: a top of
// 100 scrolled by 30 gives 70. In row layout top and bottom stay as given. The result is one
// rectangle shared by all containers, so copy it before the next call.
RECT* QuelmContainer::rcGetRelativeRect(const RECT* rectangle)
{
    static RECT shared;
    shared = rectangle ? *rectangle : RECT{};
    if (!(m_uStyle & QUELM_STYLE_ROWS)) {
        shared.top -= m_vscrollPos;
        shared.bottom -= m_vscrollPos;
    }
    shared.left -= m_hscrollPos;
    shared.right -= m_hscrollPos;
    return &shared;
}

// In row layout the point comes back unshifted on both axes, whereas rcGetRelativeRect still
// shifts horizontally. The result is shared by all containers like the rectangle.
POINT* QuelmContainer::ptGetRelativePoint(const POINT* point)
{
    static POINT shared;
    shared = point ? *point : POINT{};
    if (!(m_uStyle & QUELM_STYLE_ROWS)) {
        shared.x -= m_hscrollPos;
        shared.y -= m_vscrollPos;
    }
    return &shared;
}

// The area is saved only while the saved one is empty, so the first change after maximizing
// records the normal area. Later changes, whose old area is already the maximized one, leave it
// alone.
RECT* QuelmContainer::rcSetImageArea(RECT* rectangle)
{
    // Keep the normal area of a window while it is maximized or minimized.
    if (m_hwndObject && IsWindow(m_hwndObject) && (IsZoomed(m_hwndObject) || IsIconic(m_hwndObject)) &&
        IsRectEmpty(rcGetSavedNormalArea()))
        rcSetSavedNormalArea(&m_rcImageArea);
    return QuelmObject::rcSetImageArea(rectangle);
}

// The buffer needs at least 10 bytes, for nine characters and the terminator.
void QuelmContainer::GetObjectMenuFile(char* buffer)
{
    if (buffer)
        std::strcpy(buffer, "MNFLR.FLR");
}

int QuelmContainer::nGetObjectMenuID() { return 108; }

// The property and control point operations from here on are hooks for derived classes: the base
// answers 0, returns the name buffer untouched or does nothing.
int QuelmContainer::nEnumerateNextGroupProperty(unsigned int) { return 0; }

char* QuelmContainer::szGetGroupPropertyName(unsigned int, char* name) { return name; }

int QuelmContainer::nEnumerateNextItemProperty(unsigned int, unsigned int&, char*) { return 0; }

char* QuelmContainer::szGetItemPropertyName(unsigned int, char* name) { return name; }

void QuelmContainer::PrepForControlPointDrag(QuelmObject*) {}

void QuelmContainer::ControlPointHasMoved(QuelmObject*, HDC) {}

void QuelmContainer::ControlPointHasDropped(QuelmObject*) {}

// ---------------------------------------------------------------------------------
// Children

void QuelmContainer::OpenAutoOpenChildren()
{
    // Children that are already open are passed over. The auto-open style is tested first, so such
    // a child opens in the ordinary way even in a tab view, where the others are opened auto-sized
    // or hidden. The next sibling is read after Open, so a child must survive its own opening.
    for (QuelmObject* child = pGetFirstChild(); child; child = child->pGetNextSibling()) {
        const bool open = child->nGetState() & QUELM_STATE_OPEN;
        if ((child->nGetStyle() & QUELM_STYLE_AUTOOPEN) && !open) {
            child->Open(QK_OPEN_ORDINARY, 0, 0, 0, nullptr);
        } else if (m_viewType == QK_VIEW_TABS && !open) {
            child->Open(child->nGetOpenMethod() == QK_OPEN_AUTO_SIZED ? QK_OPEN_AUTO_SIZED : QK_OPEN_AUTO_HIDDEN, 0, 0,
                        0, nullptr);
            // Marks a child that the tab view opened, as opposed to one opened by its own style.
            child->SetStateFlagOn(QUELM_STATE_AUTOOPENED);
        }
    }
}

void QuelmContainer::CloseAutoOpenChildren()
{
    // Goes by the present view type, not by the auto-opened flag: a tab view closes every open
    // child, however it was opened. After a change away from tabs only children with the auto-open
    // style are closed.
    for (QuelmObject* child = pGetFirstChild(); child; child = child->pGetNextSibling()) {
        if (((child->nGetStyle() & QUELM_STYLE_AUTOOPEN) || m_viewType == QK_VIEW_TABS) &&
            (child->nGetState() & QUELM_STATE_OPEN))
            child->Close();
    }
}

void QuelmContainer::ConnectResponderObjects()
{
    // Responders are looked up in the whole session, so a child can answer to an object outside
    // this container. An ID of 0 leaves the child's links alone, while an ID that is not found
    // sets them to null.
    QuelmContainer* session = pGetSessionContainer();
    for (QuelmObject* child = pGetFirstChild(); child; child = child->pGetNextSibling()) {
        const UINT id = child->nGetResponderControlID();
        if (id == 0)
            continue;
        QuelmObject* responder = session ? session->ChildObjectFromControlID(id) : nullptr;
        child->pSetResponderObject(responder);
        // A responder that is not a container leaves the child container connected to nothing.
        if (QuelmContainer* container = QkAsContainer(child))
            container->pSetConnectedContainer(QkAsContainer(responder));
    }
}

void QuelmContainer::InitializeContainer()
{
    // The order matters: children are opened, then connected, and only then told WM_INITDIALOG, so
    // their handlers find open children and set links.
    OpenAutoOpenChildren();
    ConnectResponderObjects();
    BroadcastToChildren(m_hwndObject, WM_INITDIALOG, 0, 0);
    // Overrides a focusable setting that was absorbed or set earlier.
    if (IsUnfocusableViewType(m_viewType))
        bSetFocusable(0);
}

void QuelmContainer::InitHeaderBar()
{
    // Shows the connected header bar when m_showText is 2 and hides it for any other value. If the
    // bar is already in the wanted state nothing happens, so the parent lays out its children only
    // after a real change.
    QuelmContainer* header = m_connectedContainer;
    if (!header || header->nGetViewType() != QK_VIEW_HEADER_BAR)
        return;
    const bool hidden = header->nGetState() & QUELM_STATE_WINDOWHIDDEN;
    if (m_showText == 2) {
        if (!hidden)
            return;
        header->SetStateFlagOff(QUELM_STATE_WINDOWHIDDEN);
        header->Show(1, 1);
    } else {
        if (hidden)
            return;
        header->SetStateFlagOn(QUELM_STATE_WINDOWHIDDEN);
        header->Show(0, 1);
    }
    if (QuelmContainer* parent = pGetParentContainer())
        parent->ArrangeChildren(0, 0, 0, 0);
}

void QuelmContainer::Close()
{
    // Sent before the children are closed, so that they hear of it while still open.
    BroadcastToChildren(m_hwndObject, kMessageContainerCloses, 0, 0);
    CloseAutoOpenChildren();

    // While the session shuts down, the object this container was opened from may already be gone,
    // so it is not touched. Otherwise it loses its open flag and its link here, and no longer
    // counts as open.
    if (m_objectOpenedFrom && pGetSessionMgr() && !SessionShuttingDown(pGetSessionContainer())) {
        m_objectOpenedFrom->SetStateFlagOff(QUELM_STATE_OPEN);
        m_objectOpenedFrom->pSetContainerOpenedTo(nullptr);
    }

    // Leaving layout edit mode puts the saved background colour back and turns the snap grid off.
    // Clearing the mode bit lets a second Close, such as the destructor's, skip this step.
    if (m_uMode & kModeLayoutEdit) {
        m_backgroundColour = static_cast<int8_t>(m_savedBackgroundColour);
        m_uMode &= ~kModeLayoutEdit;
        m_snapGrid = 0;
    }
}

