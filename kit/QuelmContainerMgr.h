// The session-wide registry of what concerns all containers at once: the focused,
// chosen, captured, move-over and left-button-down objects, the container count and
// the object caches. Its references to objects are borrowed.
#pragma once

#include <windows.h>

#include <unordered_map>
#include <vector>

#include "kit/QkExport.h"
#include "kit/QuelmSession.h"

// Cache kinds.
constexpr int QUELM_CACHE_CONTAINERS = 6;
constexpr int QUELM_CACHE_PROXIMITY = 7;
constexpr int QUELM_CACHE_ANIMATED = 8;

class QK_EXPORT QuelmContainerMgr : public QuelmSession {
public:
    explicit QuelmContainerMgr(QuelmSessionMgr* manager);
    ~QuelmContainerMgr() override;

    // Moves the focus; with notify the objects are told by WM_KILLFOCUS and WM_SETFOCUS,
    // without it only their focus bits change.
    void SetFocusedObject(QuelmObject* object, int notify);
    QuelmObject* GetFocusedObject() const { return m_pFocusedObject; }
    void SetCapture(QuelmObject* object) { m_pCaptureObject = object; }
    QuelmObject* GetCapture() const { return m_pCaptureObject; }
    void ReleaseCapture() { m_pCaptureObject = nullptr; }
    void SetChosenObject(QuelmObject* object) { m_pChosenObject = object; }
    QuelmObject* GetChosenObject() const { return m_pChosenObject; }
    void SetMoveOverObject(QuelmObject* object) { m_pMoveOverObject = object; }
    QuelmObject* GetMoveOverObject() const { return m_pMoveOverObject; }
    void SetOnLeftButtonDownObject(QuelmObject* object) { m_pLeftButtonDownObject = object; }
    QuelmObject* GetOnLeftButtonDownObject() const { return m_pLeftButtonDownObject; }

    // Keyboard extended selection and the blinking of the focus mark: mode 1 starts a
    // 500 ms object timer on the container of the focused window, any other mode stops it.
    int nSetKeyboardExtendedSelectionMode(int mode);
    int nGetKeyboardExtendedSelectionMode() const { return m_nKeyboardExtendedSelectionMode; }
    void ToggleKeyboardExtendedSelectionMode();
    UINT uSetExtendedSelectionTimer(UINT timer) { return m_uExtendedSelectionTimer = timer; }
    UINT uGetExtendedSelectionTimer() const { return m_uExtendedSelectionTimer; }
    int bSetRenderFocusMode(int mode) { return m_nRenderFocusMode = mode; }
    void ToggleRenderFocusMode() { m_nRenderFocusMode = m_nRenderFocusMode ? 0 : 1; }
    int bGetRenderFocusMode() const { return m_nRenderFocusMode; }
    int nSetAutoScrollDirection(int direction) { return m_nAutoScrollDirection = direction; }
    int nGetAutoScrollDirection() const { return m_nAutoScrollDirection; }

    // The container of a window: only windows of the kit's own classes and of the host
    // frame class, whose word 0 holds a live object that is a container; else null.
    QuelmContainer* ContainerFromWindow(HWND window);
    // The deepest child window of the window that holds the screen point.
    HWND ChildWindowFromPoint(HWND window, POINT point);
    QuelmContainer* ContainerFromPoint(POINT* point);

    // Resynchronising the open containers of one layout file. RequestResynch marks
    // every other container under the session container that shows the file (the
    // container's own file, else the name): 1 done, 0 not.
    int RequestResynch(QuelmContainer* container, char* name);
    int ResynchRequestedContainers();
    void ReExpandResynchedTree(QuelmContainer* tree);
    QuelmContainer* pGetResynchList() const { return m_pResynchList; }

    // The global history of visited documents, newest first.
    void OpenGlobalHistory(char* name);
    void AddGlobalHistoryObject(QuelmObject* object);
    void SaveGlobalHistory();
    QuelmContainer* pGetGlobalHistory() const { return m_pGlobalHistory; }

    int nSetMaxCachedContainers(int count) { return m_nMaxCachedContainers = count; }
    int nGetMaxCachedContainers() const { return m_nMaxCachedContainers; }
    int nIncrementContainerCount() { return ++m_nContainerCount; }
    int nDecrementContainerCount() { return --m_nContainerCount; }
    int nGetContainerCount() const { return m_nContainerCount; }

    // A dying container that the manager holds (history, resynch list, cache root) is
    // forgotten, so the manager never deletes it a second time.
    void ForgetContainer(QuelmContainer* container);

    // Object caches: under the cache root one container per kind (its control ID), one
    // entry per object (class ID 256, the object as its responder) with a use count.
    // The entry's use count after the addition; 0 when nothing could be cached.
    int AddObjectToCache(QuelmObject* object, int kind);
    // The remaining count; at the release after the count reached 0 the object and its
    // entry are deleted and the result is 0.
    int RemoveObjectFromCache(QuelmObject* object, int kind);
    // Deletes the object's first entry (not the object); 1 when there was one, 0 also
    // for a null object.
    int DeleteObjectFromCache(QuelmObject* object);
    QuelmContainer* pGetCacheContainer(int kind);
    QuelmContainer* pGetCacheContainer() const { return m_pCacheRoot; }
    void SetCacheContainer(QuelmContainer* root) { m_pCacheRoot = root; }
    // The object's entry under the kind, or null; found without a walk of the kind's
    // entries, which may be as many as the objects of a world.
    QuelmObject* pGetCacheEntry(QuelmObject* object, int kind);
    // Called by every object as it goes: an entry of a cache is no longer found.
    void ForgetCacheEntry(QuelmObject* entry);

private:
    QuelmObject* FindCacheEntry(QuelmContainer* kindContainer, QuelmObject* object);
    void Resynch(QuelmContainer* container);
    QuelmContainer* NewSessionContainer(QuelmContainer* parent);

private:
    QuelmContainer* m_pGlobalHistory = nullptr;
    QuelmContainer* m_pResynchList = nullptr;
    int32_t m_nAutoScrollDirection = 0;
    int32_t m_nContainerCount = 0;
    int32_t m_nMaxCachedContainers = 4;
    QuelmObject* m_pChosenObject = nullptr;
    QuelmObject* m_pFocusedObject = nullptr;
    QuelmObject* m_pCaptureObject = nullptr;
    QuelmObject* m_pMoveOverObject = nullptr;
    QuelmObject* m_pLeftButtonDownObject = nullptr;
    int32_t m_nKeyboardExtendedSelectionMode = 0;
    UINT m_uExtendedSelectionTimer = 0xFFFFFFFF;
    int32_t m_nRenderFocusMode = 0;
    QuelmContainer* m_pCacheRoot = nullptr;
    // The cache entries by the object each stands for, and the object of each entry.
    std::unordered_map<const QuelmObject*, std::vector<QuelmObject*>> m_cacheEntries;
    std::unordered_map<const QuelmObject*, const QuelmObject*> m_cachedObjectOf;
};
