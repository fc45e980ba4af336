// Walks over the tree of a container's children: finding objects, setting state on
// all children, passing messages down, and making children from file searches, from
// other containers and through the factory.
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "kit/QuelmContainer.h"
#include "kit/QuelmContainerMgr.h"
#include "kit/QuelmFind.h"
#include "kit/QuelmInstantiationMgr.h"
#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmTextUtil.h"
#include "kit/QuelmVocabulary.h"

namespace {

// The directory bit of the Windows file attributes. AddSearchSpecObject tests it to tell a found
// folder from a found file.
constexpr DWORD kAttributeDirectory = 0x10;
// A child with this style bit is passed over by the duplicate check in AddSearchSpecObject, even
// when it counts as placed.
constexpr UINT kStyleNotPlacedByGrid = 0x40;

using QuelmTextUtil::EqualsIgnoreCase;

// Calls a char* getter through a member pointer and returns its text as a string. The getter is
// told no size, so one passed here must not write more than QK_STRING_COPY_SIZE bytes. A getter
// that writes nothing yields an empty string.
std::string Text(QuelmObject* object, void (QuelmObject::*getter)(char*))
{
    char buffer[QK_STRING_COPY_SIZE] = {};
    (object->*getter)(buffer);
    // Forces an end inside the buffer, so building the string cannot read past it if the getter
    // filled it to the last byte.
    buffer[sizeof buffer - 1] = '\0';
    return buffer;
}

// The part may stand anywhere in the text, not just at its end, and case counts. The caller
// therefore lowers the name first and passes lower-case parts.
bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// The sibling a walk goes on with after a receiver ran: null when the receiver deleted
// it or moved it out of this list, so that a walk never follows a dead link.
QuelmObject* StillChild(QuelmContainer* parent, const QkLiveRef<QuelmObject>& next)
{
    QuelmObject* object = next.Get();
    return object && object->pGetParentContainer() == parent ? object : nullptr;
}

// The meaning of key depends on the criterion: an object pointer for 1 and 2, a C string for 3 to
// 5, and for 6 a class ID carried in the pointer value itself. Passing the wrong kind would make
// the casts below read it wrongly.
bool MatchesCriterion(QuelmObject* object, int criterion, void* key)
{
    switch (criterion) {
    case 1:
        // A null key is refused here and in case 2, where it would otherwise match an object that
        // has no responder.
        return key && object == key;
    case 2:
        return key && object->pGetResponderObject() == key;
    case 3:
    case 4:
    case 5: {
        if (!key)
            return false;
        // Empty file names and URLs never match one another.
        if (criterion != 3 && !static_cast<const char*>(key)[0])
            return false;
        // The three getters share one signature, so a single member pointer can stand for
        // whichever the criterion selects.
        auto getter = criterion == 3 ? &QuelmObject::GetTitle
                                     : criterion == 4 ? &QuelmObject::GetFile : &QuelmObject::GetURL;
        return lstrcmpiA(Text(object, getter).c_str(), static_cast<const char*>(key)) == 0;
    }
    case 6:
        // The key is not dereferenced but turned back into a number: a key holding 261 matches an
        // object whose class ID is 261. Zero is a legal key here, so there is no null test.
        return object->nGetClassID() == static_cast<int>(reinterpret_cast<intptr_t>(key));
    default:
        return false;
    }
}

}  // namespace

// Searches depth first, testing a container before anything below it, and returns the first hit.
// This container itself is not a candidate, and children that are not containers are skipped.
QuelmContainer* QuelmContainer::pGetViewContainer()
{
    for (QuelmObject* child = pGetFirstChild(); child; child = child->pGetNextSibling()) {
        QuelmContainer* container = QkAsContainer(child);
        if (!container)
            continue;
        if (container->bGetReplaceOnOpening() == 1 || (container->nGetContainerClassFlags() & QK_CONTAINER_VIEW))
            return container;
        if (QuelmContainer* below = container->pGetViewContainer())
            return below;
    }
    return nullptr;
}

// Climbs from parent to parent until one carries the frame flag. The search starts above this
// container, so a frame never returns itself. Null means the chain ended, or reached a parent
// whose class ID lacks the container bit.
QuelmContainer* QuelmContainer::pGetFrameContainer()
{
    QuelmContainer* parent = pGetParentContainer();
    if (!parent || !(parent->nGetClassID() & QK_CLASSBIT_CONTAINER))
        return nullptr;
    if (parent->nGetContainerClassFlags() & QK_CONTAINER_FRAME)
        return parent;
    return parent->pGetFrameContainer();
}

// Tests this container first and then its subtree depth first, in sibling order, so the first
// match in that order wins when several objects fit.
QuelmObject* QuelmContainer::ChildObjectFromSearchCriteria(int criterion, void* key)
{
    // Unknown criteria are refused before the walk, which would otherwise visit the whole tree
    // without a possible match.
    if (criterion < 1 || criterion > 6)
        return nullptr;
    if (MatchesCriterion(this, criterion, key))
        return this;
    for (QuelmObject* child = pGetFirstChild(); child; child = child->pGetNextSibling()) {
        if (QuelmContainer* container = QkAsContainer(child)) {
            if (QuelmObject* found = container->ChildObjectFromSearchCriteria(criterion, key))
                return found;
        }
        // A container child has already been tested by its own recursive call, as the "this" of
        // that call, so this test decides the matter for children that are not containers.
        if (MatchesCriterion(child, criterion, key))
            return child;
    }
    return nullptr;
}

// Looks below a container child before testing that child, so a match deeper down wins over the
// container around it. This container is not tested. A null window would match the first object
// whose hwndGetObject is null, so callers should pass a real handle.
QuelmObject* QuelmContainer::ChildObjectFromHwnd(HWND window)
{
    for (QuelmObject* child = pGetFirstChild(); child; child = child->pGetNextSibling()) {
        if (QuelmContainer* container = QkAsContainer(child)) {
            if (QuelmObject* found = container->ChildObjectFromHwnd(window))
                return found;
        }
        if (child->hwndGetObject() == window)
            return child;
    }
    return nullptr;
}

QuelmObject* QuelmContainer::ChildObjectFromMRIIndex(int) { return nullptr; }

// Same order as ChildObjectFromHwnd: when a container and an object inside it share a control ID,
// the inner object is returned. The ID of this container is not tested.
QuelmObject* QuelmContainer::ChildObjectFromControlID(UINT controlID)
{
    for (QuelmObject* child = pGetFirstChild(); child; child = child->pGetNextSibling()) {
        if (QuelmContainer* container = QkAsContainer(child)) {
            if (QuelmObject* found = container->ChildObjectFromControlID(controlID))
                return found;
        }
        if (child->nGetControlID() == controlID)
            return child;
    }
    return nullptr;
}

// Null can mean two things: no object has the ID, or the object found returns no window handle.
HWND QuelmContainer::hwndFromControlID(UINT controlID)
{
    QuelmObject* object = ChildObjectFromControlID(controlID);
    return object ? object->hwndGetObject() : nullptr;
}

// Unlike the searches by window and control ID, this one tests a child before going below it, so
// an outer title wins over an equal one further down. Case is ignored. An empty title is a valid
// key and finds the first object with an empty title; null finds nothing.
QuelmObject* QuelmContainer::ChildObjectFromTitle(char* title)
{
    if (!title)
        return nullptr;
    const std::string_view key(title);
    if (EqualsIgnoreCase(Text(this, &QuelmObject::GetTitle), key))
        return this;
    for (QuelmObject* child = pGetFirstChild(); child; child = child->pGetNextSibling()) {
        if (EqualsIgnoreCase(Text(child, &QuelmObject::GetTitle), key))
            return child;
        if (QuelmContainer* container = QkAsContainer(child)) {
            if (QuelmObject* found = container->ChildObjectFromTitle(title))
                return found;
        }
    }
    return nullptr;
}

// Sets (on is 1) or clears (on is 0) the given state bits on the direct children; other values of
// on change nothing. When a multiple-selection container selects its children, the selection
// pointers are moved too. With children A, B and C, m_highestSelected and m_firstSelected end at
// A, while m_lowestSelected and m_lastSelected end at C.
void QuelmContainer::SetStateForAllChildren(int on, int bits)
{
    if (on != 0 && on != 1)
        return;
    const UINT flags = static_cast<UINT>(bits);
    const bool multiple = bGetMultipleSelection() != 0;
    const bool selecting = on == 1 && (flags & QUELM_STATE_SELECTED);
    if (multiple && selecting) {
        // The former m_highestSelected gives up its group order before the first child takes order
        // 1. If it is also m_lowestSelected, its order is left as it is.
        if (m_highestSelected && m_highestSelected != m_lowestSelected)
            m_highestSelected->nSetGroupOrder(0);
        if (QuelmObject* first = pGetFirstChild()) {
            first->nSetGroupOrder(1);
            m_highestSelected = first;
            m_firstSelected = first;
        }
    }
    for (QuelmObject* child = pGetFirstChild(); child; child = child->pGetNextSibling()) {
        // Read before the flags change, so that a repaint is requested just for children whose
        // selection really flips: 0x40 for one becoming selected, 0x80 for one losing it.
        const bool selected = child->nGetState() & QUELM_STATE_SELECTED;
        if (on == 1) {
            if ((flags & QUELM_STATE_SELECTED) && !selected)
                child->RequestPaint(0x40, 0, nullptr, nullptr);
            if (multiple && (flags & QUELM_STATE_SELECTED)) {
                // Overwritten on each turn, so after the loop both pointers rest on the last
                // child.
                m_lowestSelected = child;
                m_lastSelected = child;
            }
            child->SetStateFlagOn(flags);
        } else {
            if ((flags & QUELM_STATE_SELECTED) && selected)
                child->RequestPaint(0x80, 0, nullptr, nullptr);
            child->SetStateFlagOff(flags);
        }
    }
}

// Passes the message down to the objects that are not containers. A container does not get it
// through its own MessageProc but hands it on to its children. Results are ignored and the return
// is 1 in every case.
int QuelmContainer::BroadcastToChildren(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    for (QuelmObject* child = pGetFirstChild(); child;) {
        // Taken before the message is delivered, because the receiver may delete or move itself or
        // its neighbour while handling it.
        const QkLiveRef<QuelmObject> next(child->pGetNextSibling());
        if (QuelmContainer* container = QkAsContainer(child))
            container->BroadcastToChildren(window, message, wParam, lParam);
        else
            child->MessageProc(window, message, wParam, lParam);
        // If the next sibling is gone or now belongs to another container, the walk ends here and
        // the siblings after it do not get this message.
        child = StillChild(this, next);
    }
    return 1;
}

// Offers the message to the message-handler objects of the subtree until one returns 0, which
// means it was consumed. That 0 travels up through the recursion and makes MessageProc stop as
// well. A return of 1 means that no handler reached by the walk took it.
int QuelmContainer::BroadcastToChildMessageHandlers(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    for (QuelmObject* child = pGetFirstChild(); child;) {
        const QkLiveRef<QuelmObject> next(child->pGetNextSibling());
        if (QuelmContainer* container = QkAsContainer(child)) {
            if (container->BroadcastToChildMessageHandlers(window, message, wParam, lParam) == 0)
                return 0;
        } else if (child->nGetClassID() == QK_CLASSID_MESSAGE_HANDLER) {
            if (child->MessageProc(window, message, wParam, lParam) == 0)
                return 0;
        }
        child = StillChild(this, next);
    }
    return 1;
}

HCURSOR QuelmContainer::hGetObjectCursor() { return LoadCursorA(nullptr, IDC_ARROW); }

// Starts from the image file of this object and lets the icon mode of the parent override or fill
// it in. The buffer is left untouched when there is no parent, or when the parent shows no icons
// or has no window type, so the caller must give it a defined value first.
void QuelmContainer::GetRecommendedImageFile(char* buffer)
{
    QuelmContainer* parent = pGetParentContainer();
    if (!buffer || !parent || parent->nGetShowIcons() == 0 || parent->nGetWindowType() == QK_WINDOW_NONE)
        return;
    std::string result = Text(this, &QuelmObject::GetImageFile);
    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    // Without a resource manager the path is empty, and the result is the bare icon file name.
    const std::string data(resources ? QuelmTextUtil::View(resources->szGetDataPath()) : std::string_view());
    const int icons = parent->nGetShowIcons();
    // In mode 1 a stock icon replaces even an image file of the object's own. Modes 2 and 3 use a
    // stock icon just when there is none.
    if (icons == 1) {
        const char* icon = "mdir.ICO";
        if (parent->nGetViewType() == QK_VIEW_TEXT)
            icon = "mpmenu.ICO";
        else if (Text(this, &QuelmObject::GetFile).size() < 4)
            icon = "mdrive.ico";
        result = data + icon;
    } else if (result.empty() && (icons == 2 || icons == 3)) {
        result = data + ((nGetStyle() & QUELM_STYLE_TEMPLATE) ? "FLRTEMP.ICO" : "FOLDER.ICO");
    }
    // The limit is QK_PATH_SIZE, so the caller's buffer must be at least that large.
    QuelmTextUtil::CopyBounded(buffer, result, QK_PATH_SIZE);
}

// Turns the current entry of the search into one child and does not advance the search, which is
// left to the caller. Null means that no child was made: no search, a dot entry, an entry filtered
// out, a duplicate, or a factory that gave nothing. A null therefore does not mark the end of the
// search.
QuelmObject* QuelmContainer::AddSearchSpecObject(char* directory, int checkDuplicates)
{
    QuelmFind* find = pGetFind();
    if (!find)
        return nullptr;
    // The current entry, read at once; its name is terminated within the buffer.
    char found[MAX_PATH] = {};
    find->GetFoundName(found);
    found[MAX_PATH - 1] = '\0';
    const std::string name = found;
    const DWORD attributes = find->uGetFoundAttributes();
    const UINT time = find->uGetFoundTime();
    const UINT date = find->uGetFoundDate();
    const DWORD size = static_cast<DWORD>(find->lGetFoundSize());
    if (name == "." || name == "..")
        return nullptr;
    const bool isDirectory = attributes & kAttributeDirectory;
    // With 13 as the first search kind, directories alone become children.
    if (m_searchSpecKinds[0] == 13 && !isDirectory)
        return nullptr;
    // The folder is joined to the name without a separator, so it must bring its own: "C:\DOCS\"
    // and "A.TXT" give "C:\DOCS\A.TXT".
    const std::string folder(QuelmTextUtil::View(directory));
    if (checkDuplicates) {
        const std::string full = folder + name;
        for (QuelmObject* child = pGetFirstChild(); child; child = child->pGetNextSibling()) {
            const UINT style = child->nGetStyle();
            // The comparison ignores case because the file is stored with a lowered name while
            // full keeps the case of the search entry.
            if ((style & QUELM_STYLE_PLACED) && !(style & kStyleNotPlacedByGrid) &&
                EqualsIgnoreCase(Text(child, &QuelmObject::GetFile), full))
                return nullptr;
        }
    }

    const std::string lower = QuelmTextUtil::Lower(name);
    // The order of the tests matters. A directory named "tools.exe" stays a directory, and a name
    // holding both ".exe" and ".flr" becomes a program. Names that fit no test are plain data
    // files.
    UINT classID = QK_CLASSID_FILE_DATA;
    if (isDirectory)
        classID = QK_CLASSID_FILE_DIRECTORY;
    else if (Contains(lower, ".exe") || Contains(lower, ".com") || Contains(lower, ".bat") || Contains(lower, ".pif"))
        classID = QK_CLASSID_FILE_PROGRAM;
    else if (Contains(lower, ".flr") || Contains(lower, ".zem"))
        classID = QK_CLASSID_FILE_CONTAINER;

    QuelmInstantiationMgr* factory = pGetQuelmInstantiationMgr();
    QuelmObject* object = factory ? factory->NewObject(classID, "", this, nullptr) : nullptr;
    if (!object)
        return nullptr;
    std::string file = folder + lower;
    std::string title = lower;
    object->SetFile(file.data());
    object->SetTitle(title.data());
    object->uSetDate(date);
    object->uSetTime(time);
    object->lSetSize(static_cast<LONG>(size));
    // Just the low byte of the attributes is kept: 0x2010 is stored as 0x10, so the directory bit
    // survives.
    object->cSetAttributeFlags(static_cast<BYTE>(attributes & 0xFF));
    object->AssignImage();
    // In a tree view the new child starts at level 0, and its expandable style is set or cleared
    // outright, so no earlier value of that bit can remain.
    if (QkIsTreeView(nGetViewType())) {
        object->nSetTreeLevel(0);
        if (object->IsExpandable() == 1)
            object->SetStyleFlagOn(QUELM_STYLE_EXPANDABLE);
        else
            object->SetStyleFlagOff(QUELM_STYLE_EXPANDABLE);
    }
    // The child is not positioned here; the flag leaves a request for its grid placement.
    object->SetRequestFlagOn(QUELM_REQUEST_GRIDPLACE);
    return object;
}

// Clones into this container the children of source whose title (field 22) or file (field 23)
// contains the pattern, then descends into matching containers. The target stays the same through
// the recursion and just the source changes. Case counts in the match.
void QuelmContainer::FillIntelligently(int field, char* pattern, QuelmContainer* source)
{
    if (!source)
        return;
    const std::string key(QuelmTextUtil::View(pattern));
    // The children are taken before any clone is made: from this container itself or
    // from one of its ancestors the clones would otherwise join the walk.
    std::vector<QkLiveRef<QuelmObject>> children;
    for (QuelmObject* child = source->pGetFirstChild(); child; child = child->pGetNextSibling())
        children.emplace_back(child);
    const QkLiveRef<QuelmObject> openedFrom(pGetLiveObjectOpenedFrom());
    for (const QkLiveRef<QuelmObject>& kept : children) {
        QuelmObject* child = kept.Get();
        // An object deleted since the list was taken gives null here and is skipped.
        if (!child)
            continue;
        std::string text;
        if (field == 22)
            text = Text(child, &QuelmObject::GetTitle);
        else if (field == 23)
            text = Text(child, &QuelmObject::GetFile);
        // A null or empty pattern is found in any text, so it clones each child, whatever the
        // field. With another field the text stays empty, and a non-empty pattern clones nothing.
        if (text.find(key) != std::string::npos)
            child->Clone(this, nullptr);
        QuelmContainer* container = QkAsContainer(child);
        // The walk goes down just into containers whose control ID equals the responder control ID
        // of the object this container was opened from. Without such an object it stays on the
        // first level.
        if (container && openedFrom.Get() &&
            child->nGetControlID() == openedFrom.Get()->nGetResponderControlID())
            FillIntelligently(field, pattern, container);
    }
}

// Makes a child through the factory, names it and assigns its image, then brings the display, the
// stored container and the resynch up to date. Those last steps run after the object is complete,
// so they see its final title and file. If the factory gives no object, nothing is changed and
// null is returned.
QuelmObject* QuelmContainer::InstantiateObject(int classID, QuelmObject* after, char* title, char* file)
{
    QuelmInstantiationMgr* factory = pGetQuelmInstantiationMgr();
    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    QuelmObject* object = factory ? factory->NewObject(static_cast<unsigned int>(classID), "", this, after) : nullptr;
    if (!object)
        return nullptr;

    // A title from the caller is used as it is. Otherwise the resource manager makes one from the
    // base word; without that manager the title becomes empty.
    auto uniqueTitle = [&](const char* base) {
        if (title && *title) {
            object->SetTitle(title);
            return;
        }
        char made[QK_TITLE_SIZE] = {};
        if (resources)
            resources->MakeUniqueTitle(this, base, made);
        made[sizeof made - 1] = '\0';
        object->SetTitle(made);
    };
    const bool haveFile = file && *file;
    if (classID == static_cast<int>(QK_CLASSID_FILE)) {
        if (haveFile)
            object->SetFile(file);
        uniqueTitle("File");
        object->SetStyleFlagOn(QUELM_STYLE_PLACED);
        object->AssignImage();
    } else if (classID == static_cast<int>(QK_CLASSID_FILE_CONTAINER)) {
        uniqueTitle("Folder");
        if (haveFile) {
            object->SetFile(file);
        } else if (resources) {
            // A folder without a given file gets a name built from "FOLDER" and ".FLR" in the
            // system path. The other branches leave the file unset in that case.
            char made[QK_PATH_SIZE] = {};
            resources->MakeUniqueName(resources->szGetSystemPath(), "FOLDER", ".FLR", made);
            made[sizeof made - 1] = '\0';
            object->SetFile(made);
        }
        object->SetStyleFlagOn(QUELM_STYLE_PLACED);
        object->AssignImage();
        // The new folder is opened hidden and closed again at once. The never-write flag and the
        // window type are set before the delete, so that they are in force while the container is
        // destroyed.
        if (QuelmContainer* opened = object->OpenInContainer(QK_OPEN_AUTO_HIDDEN, 0, 0, 0, nullptr, nullptr)) {
            if (QkIsLiveObject(opened)) {
                opened->bSetNeverWriteToDisk(0);
                opened->nSetWindowType(QK_WINDOW_NONE);
                // The link is cut before the delete, or the object would keep a pointer to a
                // destroyed container.
                if (object->pGetContainerOpenedTo() == opened)
                    object->pSetContainerOpenedTo(nullptr);
                delete opened;
            }
        }
    } else {
        if (haveFile)
            object->SetFile(file);
        uniqueTitle("New Object");
        object->SetStyleFlagOn(QUELM_STYLE_PLACED);
        object->AssignImage();
    }

    // A container without a window type has nothing to arrange or show. In the icon view just the
    // new object is repainted; other views are arranged anew and painted in full.
    if (nGetWindowType() != QK_WINDOW_NONE) {
        if (nGetViewType() == QK_VIEW_ICONS) {
            object->Position(-1, -1);
            ArrangeChildren(0, 0, 0, 0);
            SelectSingleObject(object, 0, 1);
            object->RequestPaint(5, 0, nullptr, nullptr);
        } else {
            ArrangeChildren(1, 0, 0, 0);
            SelectSingleObject(object, 0, 1);
            Paint(QK_PAINT_FULL, nullptr, nullptr);
        }
    }

    // Just a container with a file index is stored. It is streamed out before the resynch, so that
    // a resynch reading the stored form finds the new child there.
    if (nGetFileStrIndex()) {
        StreamOut(nullptr);
        if (QuelmContainerMgr* containers = pGetQuelmContainerMgr()) {
            containers->RequestResynch(this, nullptr);
            containers->ResynchRequestedContainers();
        }
    }
    return object;
}
