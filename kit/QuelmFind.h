// Directory searches, read entry by entry. QuelmFinder is the abstract finder; QuelmFind
// walks the platform's search and, with an owner container, keeps an object timer by
// which the container loads the listing in slices.
//
// The kit declares QuelmFind and calls only its virtual operations; the shell defines
// it and makes it through its factory (kit/QuelmFactories.h).
#pragma once

#include <windows.h>

#include "kit/QkExport.h"
#include "kit/QuelmSession.h"

class QK_EXPORT QuelmFinder : public QuelmSession {
public:
    explicit QuelmFinder(QuelmSessionMgr* manager) : QuelmSession(manager) {}
    ~QuelmFinder() override = default;

    virtual int FindFirst(char* spec, int attributes) = 0;
    virtual int FindSpare() { return 0; }
    virtual int FindNext() = 0;
    virtual char* GetFoundName(char* buffer) { return buffer; }
    virtual UINT uGetFoundAttributes() { return 0; }
    virtual UINT uGetFoundTime() { return 0; }
    virtual UINT uGetFoundDate() { return 0; }
    virtual LONG lGetFoundSize() { return 0; }
    virtual int nGetTimerID() { return 0; }
    virtual void nSetTimerID(int) {}
    virtual int nGetTimeSlice() { return 0; }
    virtual void nSetTimeSlice(int) {}
    virtual int nGetFindSetting1() { return 0; }
    virtual void nSetFindSetting1(int) {}
    virtual int nGetFindSetting2() { return 0; }
    virtual void nSetFindSetting2(int) {}
};

class QK_EXPORT QuelmFind : public QuelmFinder {
public:
    // With an owner, a 1000 ms object timer of that container; without one the timer ID is -1.
    QuelmFind(QuelmContainer* owner, int setting1, int setting2, int timeSlice, QuelmSessionMgr* manager);
    ~QuelmFind() override;

    QuelmFind(const QuelmFind&) = delete;
    QuelmFind& operator=(const QuelmFind&) = delete;

    // 0 when an entry was found, 1 when nothing matches. Every kind of entry is found.
    int FindFirst(char* spec, int attributes) override;
    // 0 while an entry was found; at the end the search is closed and the platform's
    // last error is returned.
    int FindNext() override;
    // The current entry's short (8.3) name.
    char* GetFoundName(char* buffer) override;
    UINT uGetFoundAttributes() override { return m_entry.dwFileAttributes; }
    // The entry's last write in local time as DOS words; 0 for a time DOS cannot hold.
    UINT uGetFoundTime() override;
    UINT uGetFoundDate() override;
    LONG lGetFoundSize() override { return static_cast<LONG>(m_entry.nFileSizeLow); }
    int nGetTimerID() override { return m_nTimerID; }
    void nSetTimerID(int id) override { m_nTimerID = id; }
    int nGetTimeSlice() override { return m_nTimeSlice; }
    void nSetTimeSlice(int slice) override { m_nTimeSlice = slice; }
    int nGetFindSetting1() override { return m_nSetting1; }
    void nSetFindSetting1(int value) override { m_nSetting1 = value; }
    int nGetFindSetting2() override { return m_nSetting2; }
    void nSetFindSetting2(int value) override { m_nSetting2 = value; }

    // The same entry under the names the kit's own tests read.
    void GetName(char* buffer) { GetFoundName(buffer); }
    DWORD dwGetAttributes() { return uGetFoundAttributes(); }
    DWORD dwGetSize() { return static_cast<DWORD>(lGetFoundSize()); }
    UINT uGetTime() { return uGetFoundTime(); }
    UINT uGetDate() { return uGetFoundDate(); }

    // The listing's item limit is the second setting.
    virtual int nGetItemLimit() { return m_nSetting2; }

private:
    void Close();
    // The last write of the current entry as a DOS date and time; false when it has none.
    bool FoundDosTime(WORD& date, WORD& time) const;

    int m_nSetting1 = 0;
    int m_nSetting2 = 0;
    int m_nTimeSlice = 0;
    int m_nTimerID = -1;
    HANDLE m_hFind = INVALID_HANDLE_VALUE;
    WIN32_FIND_DATAA m_entry{};
};
