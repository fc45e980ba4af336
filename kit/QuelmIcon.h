// One icon of the image cache: the loaded handle, the name and index it was asked
// for, and its number of users. Entries are chained through their sibling links.
#pragma once

#include <windows.h>

#include "kit/QkExport.h"
#include "kit/QuelmLinkList.h"
#include "kit/QuelmSession.h"

constexpr int QK_IMAGE_NAME_SIZE = 129;

class QK_EXPORT QuelmIcon : public QuelmLinkList, public QuelmSession {
public:
    // Loads the icon: from a file when the name has a dot, from the kit module when it
    // names a kit icon, else from the session's instance. A failed load leaves the
    // entry holding the shared "QUELMDATA" icon with no users.
    QuelmIcon(QuelmIcon* after, const char* name, int index, QuelmSessionMgr* manager);
    ~QuelmIcon() override;

    QuelmIcon(const QuelmIcon&) = delete;
    QuelmIcon& operator=(const QuelmIcon&) = delete;

    void IncrementAccess() { ++m_uses; }
    int DecrementAccess();

    HICON hGetIcon() const { return m_icon; }
    const char* szGetName() const { return m_name; }
    int nGetIndex() const { return m_index; }
    int nGetUseCount() const { return m_uses; }
    // True when the load failed and the entry stands for the shared fallback icon.
    bool IsFallback() const { return m_fallback; }
    // The name the entry was asked for (also kept for a fallback entry, so that a
    // failed name is found again instead of being loaded anew).
    const char* szGetRequestedName() const { return m_requested; }
    // Whether the entry answers a request for the name (ignoring case) and index.
    bool Matches(const char* name, int index) const;

    QuelmIcon* pGetNextIcon() const;

private:
    HICON m_icon = nullptr;
    char m_name[QK_IMAGE_NAME_SIZE] = {};
    int m_index = 0;
    int m_uses = 0;
    bool m_fallback = false;
    bool m_owned = false;
    char m_requested[QK_IMAGE_NAME_SIZE] = {};
    int m_requestedIndex = 0;
};
