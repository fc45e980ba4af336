// One directory search, read entry by entry; with an owner container it keeps an
// object timer by which the container loads the listing in slices.
#pragma once

#include <windows.h>

#include "kit/QkExport.h"
#include "kit/QuelmSession.h"

class QK_EXPORT QuelmFind : public QuelmSession {
public:
    QuelmFind(QuelmContainer* owner, int unused, int itemLimit, int timeSlice, QuelmSessionMgr* manager);
    ~QuelmFind() override;

    QuelmFind(const QuelmFind&) = delete;
    QuelmFind& operator=(const QuelmFind&) = delete;

    // 0 when an entry was found, 1 when nothing matches.
    int FindFirst(char* pattern, int attributes);
    // 0 while an entry was found; at the end the search is closed and the platform's
    // last error is returned.
    int FindNext();

    int nGetTimerID() const { return m_nTimerID; }
    int nGetTimeSlice() const { return m_nTimeSlice; }
    int nGetItemLimit() const { return m_nItemLimit; }

    // The current entry.
    void GetName(char* buffer) const;
    DWORD dwGetAttributes() const { return m_entry.dwFileAttributes; }
    UINT uGetTime() const { return 0; }
    UINT uGetDate() const { return 0; }
    DWORD dwGetSize() const { return m_entry.nFileSizeLow; }

private:
    void Close();

    QuelmContainer* m_pOwner = nullptr;
    int m_nUnused = 0;
    int m_nItemLimit = 0;
    int m_nTimeSlice = 0;
    int m_nTimerID = -1;
    HANDLE m_hFind = INVALID_HANDLE_VALUE;
    WIN32_FIND_DATAA m_entry{};
};
