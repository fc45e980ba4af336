#include "kit/QuelmContainerMgr.h"

#include "kit/QuelmContainer.h"

#include <initializer_list>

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

// FIXME: the per-kind cache containers are not built yet; nothing is cached.
int QuelmContainerMgr::AddObjectToCache(QuelmObject*, int) { return 0; }
int QuelmContainerMgr::RemoveObjectFromCache(QuelmObject*, int) { return 0; }
int QuelmContainerMgr::DeleteObjectFromCache(QuelmObject*) { return 0; }
