// Finding children and making them: the view container below, objects by search
// criterion and by opened file, children from a file search and from another
// container's children.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "kit/QuelmContainer.h"
#include "kit/QuelmInstantiationMgr.h"
#include "kit/QuelmServices.h"
#include "kit/QuelmTextUtil.h"

namespace {

// Room for one text. The getters receive no size, so those used with these buffers must stay
// within it, terminator included.
constexpr int kTextSize = 1024;
constexpr DWORD kDirectoryAttribute = 0x10;

// Compares one text of an object with the key, ignoring case. The buffer starts zeroed, so a
// getter that writes nothing counts as empty and cannot match.
bool SameText(QuelmObject* object, void (QuelmObject::*getter)(char*), const char* key)
{
    // An empty key names nothing, so two objects without a file never match.
    if (!key || !key[0])
        return false;
    char text[kTextSize] = {};
    (object->*getter)(text);
    return QuelmTextUtil::EqualsIgnoreCase(text, key);
}

// The key is an object pointer for 1 and 2, a C string for 3 to 5, and a class ID held in the
// pointer value for 6. An unknown criterion matches nothing.
bool Matches(QuelmObject* object, int criterion, void* key)
{
    switch (criterion) {
    // No null test is needed, since the object is never null here; in case 2 a null key would
    // match an object without a responder.
    case 1: return object == key;
    case 2: return key && object->pGetResponderObject() == key;
    case 3: return SameText(object, &QuelmObject::GetTitle, static_cast<const char*>(key));
    case 4: return SameText(object, &QuelmObject::GetFile, static_cast<const char*>(key));
    case 5: return SameText(object, &QuelmObject::GetURL, static_cast<const char*>(key));
    // The ID is widened without its sign: -1 compares as 0xFFFFFFFF even where pointers have 64
    // bits, so the key must be built the same way.
    case 6: return static_cast<uintptr_t>(static_cast<unsigned int>(object->nGetClassID())) == reinterpret_cast<uintptr_t>(key);
    default: return false;
    }
}

// Finds the part anywhere in the text and minds case, so it is given lowered names.
bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

}  // namespace

// Goes depth first and tests a container before its own children; the first hit in sibling order
// is returned. The container the search starts from is not considered.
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

// Depth first, this container before its children. A container child is tested by its own
// recursive call and other children in the loop, so no object is tested twice.
QuelmObject* QuelmContainer::ChildObjectFromSearchCriteria(int criterion, void* key)
{
    if (Matches(this, criterion, key))
        return this;
    for (QuelmObject* child = pGetFirstChild(); child; child = child->pGetNextSibling()) {
        if (QuelmContainer* container = QkAsContainer(child)) {
            if (QuelmObject* found = container->ChildObjectFromSearchCriteria(criterion, key))
                return found;
        } else if (Matches(child, criterion, key)) {
            return child;
        }
    }
    return nullptr;
}

// Compares containers alone: a plain child with the same file is passed over, even if it is the
// object the container was opened from. A null or empty file finds nothing.
QuelmContainer* QuelmContainer::ContainerFromOpenedFile(char* file)
{
    if (SameText(this, &QuelmObject::GetFile, file))
        return this;
    for (QuelmObject* child = pGetFirstChild(); child; child = child->pGetNextSibling()) {
        if (QuelmContainer* container = QkAsContainer(child)) {
            if (QuelmContainer* found = container->ContainerFromOpenedFile(file))
                return found;
        }
    }
    return nullptr;
}

// Makes one child from the current search entry without moving the search on. Null covers skipped
// entries as well as failures, so the caller cannot take it as the end of the search.
QuelmObject* QuelmContainer::AddSearchSpecObject(char* directory, int checkDuplicates)
{
    QuelmFind* find = pGetFind();
    if (!find)
        return nullptr;
    char name[MAX_PATH + 1] = {};
    // Zeroed beforehand, as is the name: if no entry is filled in, the name stays empty and the
    // method returns below without making a child.
    DWORD attributes = 0, size = 0;
    UINT date = 0, time = 0;
    QkFindEntry(find, name, &attributes, &date, &time, &size);
    const std::string entry(name);
    if (entry.empty() || entry == "." || entry == "..")
        return nullptr;
    const bool isDirectory = attributes & kDirectoryAttribute;
    if (m_searchSpecKinds[0] == 13 && !isDirectory)
        return nullptr;
    // No separator is added, so the directory must end in its own: "C:\A\" and "X.TXT" give
    // "C:\A\X.TXT".
    const std::string folder = directory ? std::string(directory) : std::string();
    if (checkDuplicates) {
        const std::string full = folder + entry;
        for (QuelmObject* child = pGetFirstChild(); child; child = child->pGetNextSibling()) {
            // A child that is not placed, or that has style bit 0x40, does not count as a
            // duplicate even if it has the same file.
            if ((child->nGetStyle() & QUELM_STYLE_PLACED) && !(child->nGetStyle() & 0x40) &&
                SameText(child, &QuelmObject::GetFile, full.c_str()))
                return nullptr;
        }
    }
    const std::string lower = QuelmTextUtil::Lower(entry);
    // Directories are decided first, whatever their name looks like, and programs before
    // containers. A file that fits neither list keeps 264.
    unsigned int classID = 264;
    if (isDirectory)
        classID = 266;
    else if (Contains(lower, ".exe") || Contains(lower, ".com") || Contains(lower, ".bat") || Contains(lower, ".pif"))
        classID = 258;
    else if (Contains(lower, ".flr") || Contains(lower, ".zem"))
        classID = 261;
    QuelmInstantiationMgr* factory = pGetSessionMgr() ? pGetQuelmInstantiationMgr() : nullptr;
    QuelmObject* object = factory ? factory->NewObject(classID, "", this, nullptr) : nullptr;
    if (!object)
        return nullptr;
    std::string file = folder + lower;
    object->SetFile(file.data());
    std::string title = lower;
    object->SetTitle(title.data());
    object->uSetDate(date);
    object->uSetTime(time);
    object->lSetSize(static_cast<LONG>(size));
    object->cSetAttributeFlags(static_cast<BYTE>(attributes & 0xFF));
    object->AssignImage();
    // In these two views the new child starts at tree level 0 and its expandable style is settled
    // either way.
    if (nGetViewType() == 14 || nGetViewType() == 23) {
        object->nSetTreeLevel(0);
        if (object->IsExpandable() == 1)
            object->SetStyleFlagOn(QUELM_STYLE_EXPANDABLE);
        else
            object->SetStyleFlagOff(QUELM_STYLE_EXPANDABLE);
    }
    object->SetRequestFlagOn(QUELM_REQUEST_GRIDPLACE);
    return object;
}

// Works in two phases: an explicit stack walks the source and collects the matches, then the
// matches are cloned into this container. Field 22 matches on the title and 23 on the file, with
// case counting. An empty pattern matches every child visited.
void QuelmContainer::FillIntelligently(int field, char* pattern, QuelmContainer* source)
{
    if (!source)
        return;
    const std::string wanted = pattern ? std::string(pattern) : std::string();
    QuelmObject* from = pGetObjectOpenedFrom();
    // The children are taken before any clone is made: when the source is this
    // container or one above it, the clones would otherwise be cloned again. Depth
    // first, each child before the children it leads to.
    std::vector<QuelmObject*> chosen;
    // Starts with the source and gains each container that is entered, so none is walked twice and
    // the loop is sure to end.
    std::vector<QuelmContainer*> seen{source};
    std::vector<QuelmObject*> pending;
    auto push = [&](QuelmContainer* container) {
        const size_t start = pending.size();
        for (QuelmObject* child = container->pGetFirstChild(); child; child = child->pGetNextSibling())
            pending.push_back(child);
        // Just the newly added part is reversed, so that pop_back meets siblings in their list
        // order. Children A, B and C lie as C, B, A and A comes off first; if A leads to A1 and
        // A2, the order is A, A1, A2, B, C.
        std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(start), pending.end());
    };
    push(source);
    while (!pending.empty()) {
        QuelmObject* child = pending.back();
        pending.pop_back();
        char text[kTextSize] = {};
        if (field == 22)
            child->GetTitle(text);
        else if (field == 23)
            child->GetFile(text);
        if (std::string(text).find(wanted) != std::string::npos)
            chosen.push_back(child);
        QuelmContainer* inner = QkAsContainer(child);
        // Without an object this container was opened from, there is no control ID to follow and
        // the search stays among the direct children of the source.
        if (inner && from && inner->nGetControlID() == from->nGetResponderControlID() &&
            std::find(seen.begin(), seen.end(), inner) == seen.end()) {
            seen.push_back(inner);
            push(inner);
        }
    }
    for (QuelmObject* child : chosen)
        child->Clone(this, nullptr);
}

// Moves an object to another parent, behind the given sibling. A null parent leaves it where it
// is.
void QuelmObject::Reparent(QuelmContainer* parent, QuelmObject* after)
{
    if (!parent)
        return;
    // Leaving the old list comes first, while the parent and sibling links still describe it. The
    // new links are then set before AddToLinkedList, which learns the place from them, as its
    // argument is just 0.
    RemoveFromLinkedList();
    pSetParentContainer(parent);
    pSetPreviousSibling(after);
    pSetNextSibling(nullptr);
    AddToLinkedList(0);
}
