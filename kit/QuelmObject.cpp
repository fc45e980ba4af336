/*
 * Implements the basic desktop object: its texts, image, flags, areas and responder, and the
 * cleanup when it dies. Texts are kept as integer handles in the string cache, or in the global
 * handle array when the session has no resource manager, and are copied out through buffers of
 * 1024 bytes. Each object is entered in a table of live addresses with a serial, so a stale
 * pointer can be told from a new object at the same address. Cloning constructs a new object and
 * then absorbs the source's attributes. The destructor withdraws the object from the managers and
 * containers that may point to it before its window goes.
 */
#include "kit/QuelmObject.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <unordered_map>

#include "kit/DynArray.h"
#include "kit/QuelmContainer.h"
#include "kit/QuelmContainerMgr.h"
#include "kit/QuelmDragDropMgr.h"
#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmSessionMgr.h"
#include "kit/QuelmStream.h"
#include "kit/QuelmStringCache.h"
#include "kit/QuelmWindowProc.h"
#include "kit/QuelmXImageCache.h"
#include "kit/QuelmVocabulary.h"

namespace {

// Texts copied between objects go through a buffer of this size.
constexpr int kAbsorbTextSize = 256;
// String-cache texts are at most this long when copied out.
constexpr int kTextSize = 1024;

// A null area leaves the field as it was, so the area setters below can be called with null and
// still return the current rectangle.
void CopyRectIn(RECT& field, const RECT* area)
{
    if (area)
        field = *area;
}

// The live objects by address, each with the serial it was made with. Made once and
// never destroyed, so that objects dying during exit still find it.
std::unordered_map<const void*, uint64_t>& LiveObjects()
{
    static auto* live = new std::unordered_map<const void*, uint64_t>;
    return *live;
}

void AddLiveObject(const void* object)
{
    // A window keeps the low 32 bits of a serial, where 0 means none: such serials are skipped.
    static uint64_t lastSerial = 0;
    // Serials start at 1. After 0xFFFFFFFF the counter reaches 0x100000000, whose low 32 bits are
    // 0, so the loop moves on to 0x100000001.
    do
        ++lastSerial;
    while (static_cast<uint32_t>(lastSerial) == 0);
    // An address that is used again gets a new serial here, which is what makes an older pointer
    // and serial pair fail.
    LiveObjects()[object] = lastSerial;
}

}  // namespace

// Looks at the address alone, so it also answers 1 for a different object made later at the same
// place. Use the overload with a serial when the pointer may be old.
int QkIsLiveObject(const void* object) { return object && LiveObjects().count(object) ? 1 : 0; }

uint64_t QkLiveSerial(const void* object)
{
    if (!object)
        return 0;
    auto it = LiveObjects().find(object);
    return it == LiveObjects().end() ? 0 : it->second;
}

// Serial 0 is refused first: QkLiveSerial gives 0 for a dead object, and the comparison would
// otherwise match.
int QkIsLiveObject(const void* object, uint64_t serial) { return serial && QkLiveSerial(object) == serial ? 1 : 0; }

QuelmObject::QuelmObject(unsigned int classID, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager)
    : QuelmLinkList(parent, after)
    , QuelmSession(manager)
    , QuelmClass(static_cast<int>(classID))
{
    AddLiveObject(this);
}

// A null source still gives a linked, live object, with class ID 0 and default attributes.
QuelmObject::QuelmObject(QuelmObject* source, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager)
    : QuelmLinkList(parent, after)
    , QuelmSession(manager)
    , QuelmClass(source ? source->nGetClassID() : 0)
{
    AddLiveObject(this);
    if (!source)
        return;
    // Copied here because the flag 0 passed below leaves out the QuelmClass part of the absorbing.
    ulSetClassIDEx(source->ulGetClassIDEx());
    AbsorbAttributes(source, 0);
    // A clone never has the focus, and never shares the source's own window: both
    // objects would destroy it.
    SetStateFlagOff(QUELM_STATE_FOCUS);
    m_hwndObject = nullptr;
}

// The order matters throughout. The object stops being live first, so checks made by code called
// from here already fail. Sibling and parent links stay readable until the end, because the
// QuelmLinkList destructor unlinks the node after this body has run; the heirs chosen below depend
// on that.
QuelmObject::~QuelmObject()
{
    LiveObjects().erase(this);
    SetStateFlagOn(QUELM_STATE_NOTSHOWN);

    ReleaseString(m_nTitle);
    ReleaseString(m_nFile);
    ReleaseString(m_nObjectLink);
    ReleaseString(m_nSoundFile);
    ReleaseString(m_nParams);
    ReleaseString(m_nURL);
    ReleaseString(m_nWorkingDirectory);
    ReleaseString(m_nImageFile);
    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    // The icon belongs to the image cache, so it is handed back there and not destroyed. The
    // thumbnail below is the object's own and is deleted directly.
    if (m_hImage && resources)
        resources->pGetImageCache()->RemoveIconFromCache(static_cast<HICON>(m_hImage));
    m_hImage = nullptr;
    if (m_hThumbnail) {
        DeleteObject(m_hThumbnail);
        m_hThumbnail = nullptr;
    }

    QuelmContainer* parent = pGetParentContainer();
    QuelmContainer* session = pGetSessionContainer();

    // Tree rows shown under this object forget it.
    if (parent && session && !(session->nGetState() & QUELM_STATE_SHUTTINGDOWN) &&
        parent->nGetWindowType() == QK_WINDOW_NONE) {
        // The rows below the tree object are the siblings that follow it with a deeper level. With
        // the tree object at level 1 and following levels 2, 3, 2, 1, the first three are checked
        // and the walk stops at the second level 1.
        if (QuelmObject* tree = parent->pGetTreeObject()) {
            int level = tree->nGetTreeLevel();
            for (QuelmObject* row = tree->pGetNextSibling(); row && row->nGetTreeLevel() > level;
                 row = row->pGetNextSibling()) {
                if (row->pGetTreeObject() == this)
                    row->pSetTreeObject(nullptr);
            }
        }
    }

    QuelmContainerMgr* containers = pGetQuelmContainerMgr();
    // Done for each object, whatever its state; the full removal below is for automatically opened
    // ones.
    if (containers)
        containers->ForgetCacheEntry(this);
    // Every entry goes: an object may be cached under more than one kind.
    if (containers && (m_uState & QUELM_STATE_AUTOOPENED)) {
        while (containers->DeleteObjectFromCache(this)) {
        }
    }

    if (parent && parent->pGetHitObject() == this)
        parent->pSetHitObject(nullptr);

    // Each pointer of the container manager is compared first, so that focus, capture or choice
    // held by another object is left alone.
    if (containers) {
        if (containers->GetFocusedObject() == this) {
            // The next sibling is preferred as heir and the previous one is the second choice; an
            // only child passes on null.
            QuelmObject* heir = pGetNextSibling() ? pGetNextSibling() : pGetPreviousSibling();
            containers->SetFocusedObject(heir, 0);
            // A sibling that may not take the focus must not leave it pointing here.
            if (containers->GetFocusedObject() == this)
                containers->SetFocusedObject(nullptr, 0);
        }
        if (containers->GetChosenObject() == this)
            containers->SetChosenObject(nullptr);
        if (containers->GetMoveOverObject() == this)
            containers->SetMoveOverObject(nullptr);
        if (containers->GetOnLeftButtonDownObject() == this)
            containers->SetOnLeftButtonDownObject(nullptr);
        if (containers->GetCapture() == this)
            containers->ReleaseCapture();
    }
    // A drag may still refer to this object as it dies, so the drag manager has to let go of it as
    // well.
    if (QuelmDragDropMgr* drags = pGetQuelmDragDropMgr())
        drags->ForgetObject(this);
    // Must come before DestroyWindow below, which sends WM_DESTROY and WM_NCDESTROY to the window
    // procedure before it returns.
    QkForgetObjectWindows(this);

    if (parent) {
        if (parent->pGetFirstObjectSelected() == this)
            parent->pSetFirstObjectSelected(nullptr);
        if (parent->pGetLastObjectSelected() == this)
            parent->pSetLastObjectSelected(nullptr);
        QuelmObject* previous = pGetPreviousSibling();
        QuelmObject* next = pGetNextSibling();
        if (parent->pGetHighestObjectSelected() == this) {
            // The heir's group order is set to continue from this object's. With order 5, the
            // previous sibling gets 4; if there is none, the next sibling gets 6.
            QuelmObject* heir = previous ? previous : next;
            if (heir)
                heir->nSetGroupOrder(m_nGroupOrder + (heir == previous ? -1 : 1));
            parent->pSetHighestObjectSelected(heir);
        }
        if (parent->pGetLowestObjectSelected() == this) {
            // The mirror case prefers the next sibling: from order 5 it gets 6, and the previous
            // sibling, used when there is no next, gets 4.
            QuelmObject* heir = next ? next : previous;
            if (heir)
                heir->nSetGroupOrder(m_nGroupOrder + (heir == next ? 1 : -1));
            parent->pSetLowestObjectSelected(heir);
        }
        if (parent->pGetFirstObjectInViewPort() == this)
            parent->pSetFirstObjectInViewPort(next ? next : previous);
    }

    // Containers opened from this object forget where they came from.
    for (QuelmObject* chained = session; chained; chained = chained->pGetNextSibling()) {
        // The walk covers the session container and the siblings after it; entries that are not
        // containers are passed over.
        if (QuelmContainer* container = QkAsContainer(chained)) {
            if (container->pGetObjectOpenedFrom() == this)
                container->pSetObjectOpenedFrom(nullptr);
        }
    }
    if (parent) {
        // The connected container is asked for separately, so it is covered even when it is not in
        // the chain just walked.
        if (QuelmContainer* connected = parent->pGetConnectedContainer()) {
            if (connected->pGetObjectOpenedFrom() == this)
                connected->pSetObjectOpenedFrom(nullptr);
        }
    }

    // The window may already be gone, for example destroyed along with its parent window, so the
    // handle is checked before use.
    if (m_hwndObject && IsWindow(m_hwndObject)) {
        // The parent's current object moves on before the window is destroyed, so messages sent
        // during the destruction do not find this object there. At the tail it becomes null.
        if (parent)
            parent->pSetCurrentObject(pGetNextSibling());
        DestroyWindow(m_hwndObject);
    }
    m_hwndObject = nullptr;

    delete m_pStream;
    m_pStream = nullptr;
}

// Makes this object a copy of the source in everything but identity: place in the tree, thumbnail,
// stream, tree link and host data stay out. The source itself is refused as an argument, since its
// texts would be released before they were read.
void QuelmObject::AbsorbAttributes(QuelmObject* source, int flag)
{
    if (!source || source == this)
        return;

    // Each text gets a handle of its own; the handles this object held are released.
    struct TextCopy {
        int& field;
        void (QuelmObject::*get)(char*);
        void (QuelmObject::*set)(char*);
    } texts[] = {
        {m_nTitle, &QuelmObject::GetTitle, static_cast<void (QuelmObject::*)(char*)>(&QuelmObject::SetTitle)},
        {m_nFile, &QuelmObject::GetFile, &QuelmObject::SetFile},
        {m_nObjectLink, &QuelmObject::GetObjectLink, &QuelmObject::SetObjectLink},
        {m_nSoundFile, &QuelmObject::GetSoundFile, &QuelmObject::SetSoundFile},
        {m_nParams, &QuelmObject::GetParams, &QuelmObject::SetParams},
        {m_nURL, &QuelmObject::GetURL, &QuelmObject::SetURL},
        {m_nWorkingDirectory, &QuelmObject::GetWorkingDirectory, &QuelmObject::SetWorkingDirectory},
        {m_nImageFile, &QuelmObject::GetImageFile, &QuelmObject::SetImageFile},
    };
    // The texts go through the getters, so file and image names arrive as resolved under the
    // source's folder flags and not as stored.
    for (TextCopy& text : texts) {
        // This sets the field to 0, so the release inside the setter that follows has nothing left
        // to do.
        ReleaseString(text.field);
        // The getters may write up to 1024 bytes, so the buffer has to be that large although less
        // is kept.
        char buffer[kTextSize] = {};
        (source->*text.get)(buffer);
        // Cuts the copy to 255 characters: a title of 300 loses its last 45.
        buffer[kAbsorbTextSize - 1] = '\0';
        (this->*text.set)(buffer);
    }

    // Thumbnail and stream are never shared; this object's own ones go, as its texts do.
    if (m_hThumbnail)
        DeleteObject(m_hThumbnail);
    m_hThumbnail = nullptr;
    delete m_pStream;
    m_pStream = nullptr;

    // Both objects name the same window after this. The cloning constructor clears the handle
    // again, because each destructor destroys the window it holds.
    hwndSetObject(source->hwndGetObject());
    nSetIconIndex(source->nGetIconIndex());
    nSetUseDefaultPaths(source->nGetUseDefaultPaths());
    // The whole state word is taken over, focus flag included, which is why the cloning
    // constructor switches that flag off afterwards.
    nSetState(source->nGetState());
    nSetStyle(source->nGetStyle());
    nSetRequest(source->nGetRequest());
    nSetRestrictedOp(source->nGetRestrictedOp());
    nSetMode(source->nGetMode());
    nSetGroupOrder(source->nGetGroupOrder());
    nSetControlID(source->nGetControlID());
    nSetResponderControlID(source->nGetResponderControlID());
    nSetGroupID(source->nGetGroupID());
    nSetResourceID(source->nGetResourceID());
    uSetTitleAlignment(source->uGetTitleAlignment());
    nSetOpenMethod(source->nGetOpenMethod());
    uSetDate(source->uGetDate());
    uSetTime(source->uGetTime());
    lSetSize(source->lGetSize());
    cSetAttributeFlags(source->cGetAttributeFlags());
    nSetTreeLevel(source->nGetTreeLevel());

    rcSetImageArea(source->rcGetImageArea());
    rcSetDesiredTitleArea(source->rcGetDesiredTitleArea());
    rcSetDesiredImageArea(source->rcGetDesiredImageArea());
    rcSetTitleArea(source->rcGetTitleArea());
    rcSetImageArea(source->rcGetImageArea());

    nSetPositionMethod(source->nGetPositionMethod());
    cSetGeometryHint(source->cGetGeometryHint());
    // The tree link ties the source to one particular row, so the copy starts without one.
    pSetTreeObject(nullptr);
    // The setter looks up the responder's serial anew, so a responder that has died in the
    // meantime is stored with serial 0.
    pSetResponderObject(source->pGetResponderObject());
    nSetResponderMessage(source->nGetResponderMessage());
    lSetResponderParam1(source->lGetResponderParam1());
    lSetResponderParam2(source->lGetResponderParam2());
    m_ulHostData = 0;

    // The image handle itself is not copied. The object takes its own image here, after the image
    // file, icon index and path flags have been set.
    AssignImage();

    if (flag)
        QuelmClass::AbsorbAttributes(source, flag);
}

// The result is a plain QuelmObject whatever the class of this object, or null when memory runs
// out.
QuelmObject* QuelmObject::Clone(QuelmContainer* parent, QuelmObject* after)
{
    return new (std::nothrow) QuelmObject(this, parent, after, pGetSessionMgr());
}

// Strings.

int QuelmObject::StoreString(const char* text)
{
    // ReleaseString makes the same choice between cache and array, so a handle must be released
    // under the same condition it was stored under.
    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    if (!resources)
        return AddStringToArray(text);
    return resources->pGetStringCache()->AddStringToCache(text);
}

// Handles above 0 refer to a stored text; others are merely reset. The field ends at 0, so
// releasing twice does no harm.
void QuelmObject::ReleaseString(int& handle)
{
    if (handle > 0) {
        QuelmResourceMgr* resources = pGetQuelmResourceMgr();
        if (resources)
            resources->pGetStringCache()->RemoveStringFromCache(handle);
        else
            RemoveStringFromArray(handle);
    }
    handle = 0;
}

// The old text is released before the new one is stored, so the text passed in must not point into
// the string this handle stands for.
void QuelmObject::ReplaceString(int& handle, const char* text)
{
    ReleaseString(handle);
    handle = StoreString(text);
}

void QuelmObject::CopyString(int handle, char* buffer)
{
    // Texts come from layout files, worlds and URLs and may be of any length, while
    // every reader here (and the string copies of the resource manager) holds 1024 bytes.
    if (!buffer)
        return;
    // A handle of 0, or one that converts to null, gives the empty string.
    const char* text = handle > 0 ? static_cast<const char*>(ConvertStringHandle(handle)) : nullptr;
    // At most 1023 characters are taken, so a text of 2000 is cut there and the terminator lands
    // in the last of the 1024 bytes.
    const size_t length = text ? strnlen(text, kTextSize - 1) : 0;
    std::memcpy(buffer, text ? text : "", length);
    buffer[length] = '\0';
}

void QuelmObject::SetTitle(char* text) { ReplaceString(m_nTitle, text); }

void QuelmObject::SetTitle(int resourceID)
{
    // IDs below 1 load nothing and replace the title with a null text.
    ReplaceString(m_nTitle, resourceID >= 1 ? Load_String(resourceID, pGetSessionMgr()) : nullptr);
}

void QuelmObject::SetFile(char* text) { ReplaceString(m_nFile, text); }

void QuelmObject::SetParams(char* text) { ReplaceString(m_nParams, text); }

void QuelmObject::SetURL(char* text) { ReplaceString(m_nURL, text); }

void QuelmObject::SetWorkingDirectory(char* text) { ReplaceString(m_nWorkingDirectory, text); }

void QuelmObject::SetImageFile(char* text) { ReplaceString(m_nImageFile, text); }

void QuelmObject::SetObjectLink(char* text) { ReplaceString(m_nObjectLink, text); }

void QuelmObject::SetSoundFile(char* text) { ReplaceString(m_nSoundFile, text); }

void QuelmObject::GetTitle(char* buffer) { CopyString(m_nTitle, buffer); }

namespace {

// The tests run from left to right and stop at the terminator, so short names are not read past
// their end. "C:\a" passes; "C:a" and "\\server\a" do not.
bool StartsWithDrive(const char* name) { return name[0] && name[1] == ':' && name[2] == '\\'; }

const char* BaseName(const char* name)
{
    const char* slash = std::strrchr(name, '\\');
    return slash ? slash + 1 : name;
}

// The folder with a backslash at its end; empty stays empty.
std::string AsFolder(const char* folder)
{
    std::string text(folder ? folder : "");
    // An empty folder must not turn into "\", which would name the root directory and no longer
    // count as having no folder in CopyInFolder.
    if (!text.empty() && text.back() != '\\')
        text += '\\';
    return text;
}

void CopyOut(char* buffer, const std::string& text)
{
    size_t length = text.size() < static_cast<size_t>(kTextSize - 1) ? text.size() : static_cast<size_t>(kTextSize - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}

// The stored name as it stands without a folder, else the name in the folder.
void CopyInFolder(char* buffer, const char* stored, const std::string& folder, const char* name)
{
    // The stored name was read into a 1024-byte buffer, so it fits any output buffer of that size
    // without a length check.
    if (folder.empty())
        std::strcpy(buffer, stored);
    else
        CopyOut(buffer, folder + name);
}

}  // namespace

std::string QuelmObject::ParentWorkingFolder()
{
    // The direct parent alone is asked. Without a parent or a working directory the result is
    // empty and the file name stays as stored.
    QuelmContainer* parent = pGetParentContainer();
    if (!parent)
        return {};
    char directory[kTextSize] = {};
    parent->GetWorkingDirectory(directory);
    return AsFolder(directory);
}

// Reads the stored name and puts a folder in front of it according to the default-path flags: bit
// 0x1 selects a kit folder by class, bit 0x2 the parent's working directory. With neither bit, or
// with an empty folder, the stored name is returned unchanged. The buffer must hold 1024 bytes.
void QuelmObject::GetFile(char* buffer)
{
    if (!buffer)
        return;
    char stored[kTextSize] = {};
    CopyString(m_nFile, stored);
    // Names of fewer than 4 characters are returned as they are, whatever the flags say: "a.b"
    // gets no folder.
    if (!stored[0] || std::strlen(stored) < 4) {
        std::strcpy(buffer, stored);
        return;
    }
    std::string folder;
    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    // The kit folder of the class wins over the parent's working directory.
    if (m_nUseDefaultPaths & 0x1) {
        // Starts out empty, so a kit path that is not filled in counts as no folder.
        char path[QK_PATH_SIZE] = {};
        int classID = nGetClassID();
        if (!resources)
            path[0] = '\0';
        else if (QkAsContainer(this) || classID == QK_CLASSID_FILE_CONTAINER)
            resources->GetSystemPath(path);
        else if (classID == QK_CLASSID_FILE_PROGRAM)
            resources->GetAppPath(path);
        else
            resources->GetDataPath(path);
        // Taken over without AsFolder, so the kit paths must already end in a backslash.
        folder = path;
    } else if (m_nUseDefaultPaths & 0x2) {
        folder = ParentWorkingFolder();
    }
    // With the folder "D:\work\", a stored "C:\old\plan.txt" becomes "D:\work\plan.txt", while
    // "sub\plan.txt" keeps its subfolder and becomes "D:\work\sub\plan.txt".
    CopyInFolder(buffer, stored, folder, StartsWithDrive(stored) ? BaseName(stored) : stored);
}
void QuelmObject::GetParams(char* buffer) { CopyString(m_nParams, buffer); }
void QuelmObject::GetURL(char* buffer) { CopyString(m_nURL, buffer); }
void QuelmObject::GetWorkingDirectory(char* buffer) { CopyString(m_nWorkingDirectory, buffer); }
void QuelmObject::GetImageFile(char* buffer)
{
    if (!buffer)
        return;
    char stored[kTextSize] = {};
    CopyString(m_nImageFile, stored);
    // Drive paths and resource names (no dot) stand as they are.
    if (!stored[0] || StartsWithDrive(stored) || !std::strchr(stored, '.')) {
        std::strcpy(buffer, stored);
        return;
    }
    std::string folder;
    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    // Bits 0x4 and 0x8 do for images what 0x1 and 0x2 do for files, and the data path wins when
    // both are set.
    if (m_nUseDefaultPaths & 0x4) {
        char path[QK_PATH_SIZE] = {};
        if (resources)
            resources->GetDataPath(path);
        folder = path;
    } else if (m_nUseDefaultPaths & 0x8) {
        folder = ParentWorkingFolder();
    }
    // Unlike GetFile, this drops a relative subfolder: "sub\a.bmp" with the folder "D:\work\"
    // becomes "D:\work\a.bmp".
    CopyInFolder(buffer, stored, folder, BaseName(stored));
}
void QuelmObject::GetObjectLink(char* buffer) { CopyString(m_nObjectLink, buffer); }
void QuelmObject::GetSoundFile(char* buffer) { CopyString(m_nSoundFile, buffer); }
void QuelmObject::GetCFTextData(char* buffer) { GetFile(buffer); }

// Accessors.

RECT* QuelmObject::rcSetDesiredTitleArea(RECT* area)
{
    CopyRectIn(m_rcDesiredTitleArea, area);
    return &m_rcDesiredTitleArea;
}

// Callers get the address of the field itself, so writing through the pointer changes the object.
RECT* QuelmObject::rcGetDesiredTitleArea() { return &m_rcDesiredTitleArea; }

RECT* QuelmObject::rcSetDesiredImageArea(RECT* area)
{
    CopyRectIn(m_rcDesiredImageArea, area);
    return &m_rcDesiredImageArea;
}

RECT* QuelmObject::rcGetDesiredImageArea() { return &m_rcDesiredImageArea; }

RECT* QuelmObject::rcSetTitleArea(RECT* area)
{
    CopyRectIn(m_rcTitleArea, area);
    return &m_rcTitleArea;
}

RECT* QuelmObject::rcSetSavedNormalArea(RECT* area)
{
    CopyRectIn(m_rcSavedNormalArea, area);
    return &m_rcSavedNormalArea;
}

// The alignment is a 16-bit value stored widened.
UINT QuelmObject::uSetTitleAlignment(UINT alignment) { return m_uTitleAlignment = alignment & 0xFFFF; }
// The combined value is masked again, so flags above bit 15 are lost: adding 0x10001 to 0 stores
// 0x0001.
UINT QuelmObject::uSetTitleAlignmentFlagOn(UINT flags) { return m_uTitleAlignment = (m_uTitleAlignment | flags) & 0xFFFF; }

// The value is narrowed to a signed byte, as for the position method and tree level below. The
// range is -128 to 127, and 200 is stored and returned as -56.
int QuelmObject::nSetOpenMethod(int method) { return m_cOpenMethod = static_cast<int8_t>(method); }
int QuelmObject::nGetOpenMethod() { return m_cOpenMethod; }
int QuelmObject::nSetPositionMethod(int method) { return m_cPositionMethod = static_cast<int8_t>(method); }
int QuelmObject::nGetPositionMethod() { return m_cPositionMethod; }
int QuelmObject::nSetTreeLevel(int level) { return m_cTreeLevel = static_cast<int8_t>(level); }
int QuelmObject::nGetTreeLevel() { return m_cTreeLevel; }

void QuelmObject::SetStateFlagOn(UINT flags) { m_uState |= flags; }
void QuelmObject::SetStateFlagOff(UINT flags) { m_uState &= ~flags; }
void QuelmObject::SetStyleFlagOn(UINT flags) { m_uStyle |= flags; }
void QuelmObject::SetStyleFlagOff(UINT flags) { m_uStyle &= ~flags; }
void QuelmObject::SetRequestFlagOn(UINT flags) { m_uRequest |= flags; }
void QuelmObject::SetRequestFlagOff(UINT flags) { m_uRequest &= ~flags; }
void QuelmObject::SetRestrictedOpFlagOn(UINT flags) { m_uRestrictedOp |= flags; }
void QuelmObject::SetRestrictedOpFlagOff(UINT flags) { m_uRestrictedOp &= ~flags; }
void QuelmObject::SetAttributeFlagOn(BYTE flags) { m_cAttributeFlags = static_cast<BYTE>(m_cAttributeFlags | flags); }
void QuelmObject::SetAttributeFlagOff(BYTE flags) { m_cAttributeFlags = static_cast<BYTE>(m_cAttributeFlags & ~flags); }

// Both calls return the count from before the change: the first increment returns 0, and a
// decrement from 1 returns 1. Reaching 0 does not delete the object here.
int QuelmObject::IncrementReference() { return m_nReferenceCount++; }
int QuelmObject::DecrementReference() { return m_nReferenceCount--; }

// Either source of protection is enough: the delete restriction, or a read-only or hidden
// attribute.
int QuelmObject::AmIDeleteable()
{
    if (m_uRestrictedOp & QUELM_RESTRICT_DELETE)
        return 0;
    if (m_cAttributeFlags & (QUELM_ATTR_READONLY | QUELM_ATTR_HIDDEN))
        return 0;
    return 1;
}

// Returns the requested operations that are restricted, so 0 means that none of them is blocked
// and a nonzero result names the blocked ones.
int QuelmObject::AmIOperable(int operations)
{
    return static_cast<int>(static_cast<UINT>(operations) & m_uRestrictedOp & QUELM_RESTRICT_KNOWNMASK);
}


// Placeholders: the plain object has no drive, field or container of its own.
int QuelmObject::nSetDriveNumber(int) { return 0; }
int QuelmObject::nGetDriveNumber() { return 0; }
int QuelmObject::nSetDriveType(int) { return 0; }
int QuelmObject::nGetDriveType() { return 0; }
QuelmContainer* QuelmObject::pSetContainerOpenedTo(QuelmContainer*) { return nullptr; }
QuelmContainer* QuelmObject::pGetContainerOpenedTo() { return nullptr; }
// This is the character '0', not a zero byte, so a caller testing for zero will not see it as
// empty.
char QuelmObject::cGetFieldSpecifier() { return '0'; }
char QuelmObject::cSetFieldSpecifier(char) { return '0'; }

void QuelmObject::GetObjectMenuFile(char* buffer)
{
    if (buffer)
        buffer[0] = '\0';
}

int QuelmObject::nGetObjectMenuID() { return 107; }

// Operations that a plain object does not carry out.
QuelmContainer* QuelmObject::OpenInContainer(int, int, int, int, RECT*, QuelmContainer*) { return nullptr; }
void QuelmObject::Close() {}
QuelmObject* QuelmObject::Manipulate() { return nullptr; }
QuelmObject* QuelmObject::OpenObjectNotebook(char*, QuelmContainer*, RECT*) { return nullptr; }
void QuelmObject::EditTitle() {}
void QuelmObject::EditProperties() {}
int QuelmObject::Copy(QuelmContainer*) { return 0; }
int QuelmObject::Move(QuelmContainer*) { return 0; }
int QuelmObject::Erase() { return 0; }
int QuelmObject::Rename(char*) { return 0; }
int QuelmObject::ChangeFile(char*) { return 0; }
int QuelmObject::IsExpandable() { return 0; }
void QuelmObject::ExpandCollapse(int) {}
int QuelmObject::StreamInline(QuelmStream*, char*, char*) { return 0; }
int QuelmObject::ConvertObjectContro_fstruct(OBJECTCTR_fstrUCT*, VARIABLEOBJECTCTR_fstrUCT*, VARIABLESTRINGSOBJECTCTR_fstrUCT*)
{
    return 0;
}
int QuelmObject::ConvertContainerContro_fstruct(CONTAINERCTR_fstrUCT*, VARIABLECONTAINERCTR_fstrUCT*,
                                                VARIABLESTRINGSCONTAINERCTR_fstrUCT*)
{
    return 0;
}
int QuelmObject::nGetObjectHandle() { return 0; }
void QuelmObject::MouseEnter(HWND, LONG, LONG, USHORT) {}
void QuelmObject::MouseLeave(HWND, LONG, LONG, USHORT) {}
void QuelmObject::SetDataObject(QuelmObject*) {}
void QuelmObject::CheckProximity() {}
void QuelmObject::CheckAnimator() {}
int QuelmObject::RenderCFText(HGLOBAL& handle)
{
    // Cleared so that a caller who ignores the 0 result does not use an old handle.
    handle = nullptr;
    return 0;
}
void QuelmObject::RenderTip(char*, int) {}
int QuelmObject::HandleTitleClash(QuelmContainer*, char*, int) { return 0; }

// Stores the raw handle without releasing the old one. The destructor later releases whatever is
// here, so the object must own a use of the handle passed in; the other string index setters work
// the same way.
int QuelmObject::nSetTitleStrIndex(int value) { return m_nTitle = value; }
int QuelmObject::nGetTitleStrIndex() { return m_nTitle; }
int QuelmObject::nSetObjectLinkStrIndex(int value) { return m_nObjectLink = value; }
int QuelmObject::nGetObjectLinkStrIndex() { return m_nObjectLink; }
int QuelmObject::nSetGroupOrder(int value) { return m_nGroupOrder = value; }
int QuelmObject::nGetGroupOrder() { return m_nGroupOrder; }
int QuelmObject::nSetFileStrIndex(int value) { return m_nFile = value; }
int QuelmObject::nGetFileStrIndex() { return m_nFile; }
int QuelmObject::nSetSoundFileStrIndex(int value) { return m_nSoundFile = value; }
int QuelmObject::nGetSoundFileStrIndex() { return m_nSoundFile; }
int QuelmObject::nSetParamStrIndex(int value) { return m_nParams = value; }
int QuelmObject::nGetParamStrIndex() { return m_nParams; }
int QuelmObject::nSetWorkingDirectoryStrIndex(int value) { return m_nWorkingDirectory = value; }
int QuelmObject::nGetWorkingDirectoryStrIndex() { return m_nWorkingDirectory; }
int QuelmObject::nSetImageFileStrIndex(int value) { return m_nImageFile = value; }
int QuelmObject::nGetImageFileStrIndex() { return m_nImageFile; }
int QuelmObject::nSetIconIndex(int value) { return m_nIconIndex = value; }
int QuelmObject::nGetIconIndex() { return m_nIconIndex; }
// The object destroys this window when it dies, so one window must not be left set on two objects.
HWND QuelmObject::hwndSetObject(HWND value) { return m_hwndObject = value; }
HWND QuelmObject::hwndGetObject() { return m_hwndObject; }
UINT QuelmObject::nSetControlID(UINT value) { return m_uControlID = value; }
UINT QuelmObject::nGetControlID() { return m_uControlID; }
int QuelmObject::nSetGroupID(int value) { return m_nGroupID = value; }
int QuelmObject::nGetGroupID() { return m_nGroupID; }
UINT QuelmObject::nSetResourceID(UINT value) { return m_uResourceID = value; }
UINT QuelmObject::nGetResourceID() { return m_uResourceID; }
HANDLE QuelmObject::hSetImage(HANDLE value) { return m_hImage = value; }
HANDLE QuelmObject::hGetImage() { return m_hImage; }
// The bitmap passes to this object, which deletes it when it dies or absorbs another object; the
// one it replaces is not deleted here.
HBITMAP QuelmObject::hSetThumbnail(HBITMAP value) { return m_hThumbnail = value; }
HBITMAP QuelmObject::hGetThumbnail() { return m_hThumbnail; }
UINT QuelmObject::uGetTitleAlignment() { return m_uTitleAlignment; }
int QuelmObject::nSetUseDefaultPaths(int value) { return m_nUseDefaultPaths = value; }
int QuelmObject::nGetUseDefaultPaths() { return m_nUseDefaultPaths; }
UINT QuelmObject::nSetState(UINT value) { return m_uState = value; }
UINT QuelmObject::nGetState() { return m_uState; }
UINT QuelmObject::nSetRequest(UINT value) { return m_uRequest = value; }
UINT QuelmObject::nGetRequest() { return m_uRequest; }
UINT QuelmObject::nSetStyle(UINT value) { return m_uStyle = value; }
UINT QuelmObject::nGetStyle() { return m_uStyle; }
UINT QuelmObject::nSetRestrictedOp(UINT value) { return m_uRestrictedOp = value; }
UINT QuelmObject::nGetRestrictedOp() { return m_uRestrictedOp; }
UINT QuelmObject::nSetMode(UINT value) { return m_uMode = value; }
UINT QuelmObject::nGetMode() { return m_uMode; }
char QuelmObject::cSetGeometryHint(char value) { return m_cGeometryHint = value; }
char QuelmObject::cGetGeometryHint() { return m_cGeometryHint; }
UINT QuelmObject::uSetDate(UINT value) { return m_uDate = value; }
UINT QuelmObject::uGetDate() { return m_uDate; }
UINT QuelmObject::uSetTime(UINT value) { return m_uTime = value; }
UINT QuelmObject::uGetTime() { return m_uTime; }
LONG QuelmObject::lSetSize(LONG value) { return m_lSize = value; }
LONG QuelmObject::lGetSize() { return m_lSize; }
BYTE QuelmObject::cSetAttributeFlags(BYTE value) { return m_cAttributeFlags = value; }
BYTE QuelmObject::cGetAttributeFlags() { return m_cAttributeFlags; }
QuelmObject* QuelmObject::pSetTreeObject(QuelmObject* value)
{
    m_treeObject = value;
    return value;
}
QuelmObject* QuelmObject::pGetTreeObject() { return m_treeObject.Pointer(); }
// The serial is taken together with the pointer, so it can be checked later whether the same
// responder still lives. The getter returns the pointer as stored, without that check.
QuelmObject* QuelmObject::pSetResponderObject(QuelmObject* value)
{
    m_responderSerial = QkLiveSerial(value);
    return m_pResponderObject = value;
}
QuelmObject* QuelmObject::pGetResponderObject() { return m_pResponderObject; }
UINT QuelmObject::nSetResponderControlID(UINT value) { return m_uResponderControlID = value; }
UINT QuelmObject::nGetResponderControlID() { return m_uResponderControlID; }
UINT QuelmObject::nSetResponderMessage(UINT value) { return m_uResponderMessage = value; }
UINT QuelmObject::nGetResponderMessage() { return m_uResponderMessage; }
LONG_PTR QuelmObject::lSetResponderParam1(LONG_PTR value) { return m_lResponderParam1 = value; }
LONG_PTR QuelmObject::lGetResponderParam1() { return m_lResponderParam1; }
LONG_PTR QuelmObject::lSetResponderParam2(LONG_PTR value) { return m_lResponderParam2 = value; }
LONG_PTR QuelmObject::lGetResponderParam2() { return m_lResponderParam2; }
// The object deletes this stream when it dies or absorbs another object, so the caller must not
// delete it as well. A stream that is replaced stays with the caller.
QuelmStream* QuelmObject::pSetStream(QuelmStream* value) { return m_pStream = value; }
QuelmStream* QuelmObject::pGetStream() { return m_pStream; }
int QuelmObject::GetReferenceCount() { return m_nReferenceCount; }

// The clone takes over the style word with the template flag in it, so the flag is cleared to make
// the copy an ordinary object. Null is returned when the clone could not be made.
QuelmObject* QuelmObject::CreateFromTemplate(QuelmContainer* target, QuelmObject* after)
{
    QuelmObject* copy = Clone(target, after);
    if (copy)
        copy->SetStyleFlagOff(QUELM_STYLE_TEMPLATE);
    return copy;
}

// Sets the message and its two parameters together; the responder itself is set separately through
// pSetResponderObject.
void QuelmObject::SetResponderMethodParams(UINT message, LONG_PTR param1, LONG_PTR param2)
{
    m_uResponderMessage = message;
    m_lResponderParam1 = param1;
    m_lResponderParam2 = param2;
}

