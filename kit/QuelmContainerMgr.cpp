#include "kit/QuelmContainerMgr.h"

#include "kit/QuelmContainer.h"
#include "kit/QuelmInstantiationMgr.h"
#include "kit/QuelmWindowProc.h"

#include <initializer_list>

namespace {

// A plain container for the object caches; null (and nothing left behind) when the
// factory cannot make one.
QuelmContainer* NewCacheContainer(QuelmInstantiationMgr* factory, QuelmContainer* parent)
{
    QuelmObject* made = factory->NewObject(32, "", parent, nullptr);
    QuelmContainer* container = QkAsContainer(made);
    if (!container)
        delete made;
    return container;
}

}  // namespace

QuelmContainerMgr::QuelmContainerMgr(QuelmSessionMgr* manager)
    : QuelmSession(manager)
{
}

QuelmContainerMgr::~QuelmContainerMgr()
{
    // Each is taken out of its slot before it goes, so that its destructor finds the
    // manager no longer holding it.
    for (QuelmContainer** slot : {&m_pGlobalHistory, &m_pResynchList, &m_pCacheRoot}) {
        QuelmContainer* container = *slot;
        *slot = nullptr;
        delete container;
    }
}

void QuelmContainerMgr::SetFocusedObject(QuelmObject* object, int notify)
{
    if (object) {
        QuelmContainer* asContainer = QkAsContainer(object);
        QuelmContainer* parent = object->pGetParentContainer();
        if (asContainer ? !asContainer->bGetFocusable() : (parent && !parent->bGetFocusable()))
            return;
    }
    if (!object) {
        m_pFocusedObject = nullptr;
        return;
    }
    if (object == m_pFocusedObject)
        return;
    QuelmObject* previous = m_pFocusedObject;
    if (previous) {
        if (notify)
            previous->MessageProc(previous->hwndGetObject(), WM_KILLFOCUS, 0, reinterpret_cast<LPARAM>(object));
        else
            previous->SetStateFlagOff(QUELM_STATE_FOCUS);
    }
    m_pFocusedObject = object;
    // The current object of the object's own container, or of its parent.
    QuelmContainer* owner = QkAsContainer(object);
    if (!owner)
        owner = object->pGetParentContainer();
    if (owner)
        owner->pSetCurrentObject(object);
    if (notify)
        object->MessageProc(object->hwndGetObject(), WM_SETFOCUS, 0, reinterpret_cast<LPARAM>(object));
    else
        object->SetStateFlagOn(QUELM_STATE_FOCUS);
}

void QuelmContainerMgr::ForgetContainer(QuelmContainer* container)
{
    if (!container)
        return;
    if (m_pGlobalHistory == container)
        m_pGlobalHistory = nullptr;
    else if (m_pResynchList == container)
        m_pResynchList = nullptr;
    else if (m_pCacheRoot == container)
        m_pCacheRoot = nullptr;
}

QuelmContainer* QuelmContainerMgr::pGetCacheContainer(int kind)
{
    if (!m_pCacheRoot)
        return nullptr;
    for (QuelmObject* child = m_pCacheRoot->pGetFirstChild(); child; child = child->pGetNextSibling()) {
        if (child->nGetControlID() == static_cast<UINT>(kind)) {
            if (QuelmContainer* container = QkAsContainer(child))
                return container;
        }
    }
    return nullptr;
}

QuelmObject* QuelmContainerMgr::FindCacheEntry(QuelmContainer* kindContainer, QuelmObject* object)
{
    if (!kindContainer)
        return nullptr;
    for (QuelmObject* entry = kindContainer->pGetFirstChild(); entry; entry = entry->pGetNextSibling()) {
        if (entry->pGetResponderObject() == object)
            return entry;
    }
    return nullptr;
}

int QuelmContainerMgr::AddObjectToCache(QuelmObject* object, int kind)
{
    QuelmInstantiationMgr* factory = pGetQuelmInstantiationMgr();
    if (!object || !factory)
        return 0;
    if (!m_pCacheRoot && !(m_pCacheRoot = NewCacheContainer(factory, nullptr)))
        return 0;
    QuelmContainer* kindContainer = pGetCacheContainer(kind);
    if (!kindContainer) {
        if (!(kindContainer = NewCacheContainer(factory, m_pCacheRoot)))
            return 0;
        kindContainer->nSetControlID(static_cast<UINT>(kind));
    }

    // The oldest cached container gives way once the kind is over its cap.
    if (kind == QUELM_CACHE_CONTAINERS && kindContainer->nGetTotalObjects() > m_nMaxCachedContainers) {
        QuelmObject* oldest = kindContainer->pGetFirstChild();
        if (oldest && oldest->pGetResponderObject())
            DeleteObjectFromCache(oldest->pGetResponderObject());
    }

    QuelmObject* entry = FindCacheEntry(kindContainer, object);
    if (entry) {
        entry->IncrementReference();
        return entry->GetReferenceCount();
    }
    entry = factory->NewObject(256, "", kindContainer, nullptr);
    if (!entry)
        return 0;
    object->SetStateFlagOn(QUELM_STATE_AUTOOPENED);
    entry->pSetResponderObject(object);
    char text[1024] = {};
    object->GetTitle(text);
    text[sizeof text - 1] = '\0';
    entry->SetTitle(text);
    object->GetFile(text);
    text[sizeof text - 1] = '\0';
    entry->SetFile(text);
    object->GetURL(text);
    text[sizeof text - 1] = '\0';
    entry->SetURL(text);
    return entry->GetReferenceCount();
}

int QuelmContainerMgr::RemoveObjectFromCache(QuelmObject* object, int kind)
{
    QuelmObject* entry = FindCacheEntry(pGetCacheContainer(kind), object);
    if (!entry)
        return 0;
    if (entry->DecrementReference() != 0)
        return entry->GetReferenceCount();
    // The object goes first; its destructor finds its entry and deletes it.
    entry->pSetResponderObject(nullptr);
    object->SetStateFlagOff(QUELM_STATE_AUTOOPENED);
    delete object;
    delete entry;
    return 0;
}

int QuelmContainerMgr::DeleteObjectFromCache(QuelmObject* object)
{
    if (!m_pCacheRoot || !object)
        return 0;
    for (QuelmObject* kind = m_pCacheRoot->pGetFirstChild(); kind; kind = kind->pGetNextSibling()) {
        if (QuelmObject* entry = FindCacheEntry(QkAsContainer(kind), object)) {
            delete entry;
            return 1;
        }
    }
    return 0;
}

QuelmContainer* QuelmContainerMgr::ContainerFromWindow(HWND window)
{
    if (!window || !QkIsKitWindowClass(window))
        return nullptr;
    return QkAsContainer(reinterpret_cast<QuelmObject*>(GetWindowLongPtrA(window, 0)));
}
