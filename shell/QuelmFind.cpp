/*
 * Runs one directory search at a time over a platform find handle and hands out the current
 * entry's name, date and time. FindFirst and FindNext refill the same entry record, so an entry
 * must be read before the next step. A search is open only while m_hFind differs from
 * INVALID_HANDLE_VALUE, and Close restores that value. With an owner, the constructor also asks
 * for an object timer, which the destructor gives back.
 */
#include "kit/QuelmFind.h"

#include <cstring>

#include "kit/QuelmResourceMgr.h"

namespace {

constexpr UINT kFindTimerInterval = 1000;

}  // namespace

QuelmFind::QuelmFind(QuelmContainer* owner, int setting1, int setting2, int timeSlice, QuelmSessionMgr* manager)
    : QuelmFinder(manager)
    , m_nSetting1(setting1)
    , m_nSetting2(setting2)
    , m_nTimeSlice(timeSlice)
{
    QuelmResourceMgr* resources = owner ? pGetQuelmResourceMgr() : nullptr;
    if (resources)
        m_nTimerID = resources->CreateObjectTimer(owner, kFindTimerInterval);
}

QuelmFind::~QuelmFind()
{
    Close();
    if (m_nTimerID != -1) {
        if (QuelmResourceMgr* resources = pGetQuelmResourceMgr())
            resources->KillObjectTimer(m_nTimerID);
    }
}

void QuelmFind::Close()
{
    if (m_hFind != INVALID_HANDLE_VALUE) {
        FindClose(m_hFind);
        m_hFind = INVALID_HANDLE_VALUE;
    }
}

int QuelmFind::FindFirst(char* pattern, int)
{
    Close();
    if (!pattern)
        return 1;
    m_hFind = FindFirstFileA(pattern, &m_entry);
    return m_hFind == INVALID_HANDLE_VALUE ? 1 : 0;
}

int QuelmFind::FindNext()
{
    if (m_hFind == INVALID_HANDLE_VALUE)
        return static_cast<int>(ERROR_NO_MORE_FILES);
    if (FindNextFileA(m_hFind, &m_entry))
        return 0;
    // The error is read before Close, since FindClose can change it. A zero is replaced because 0
    // tells the caller that an entry was found.
    DWORD error = GetLastError();
    Close();
    return error ? static_cast<int>(error) : static_cast<int>(ERROR_NO_MORE_FILES);
}

// The entry's short (8.3) name as the platform makes it; an entry without one (none the
// platform lists) gives its own name.
char* QuelmFind::GetFoundName(char* buffer)
{
    // The buffer needs room for MAX_PATH characters, since a name without a short form is copied
    // whole.
    if (!buffer)
        return buffer;
    const char* name = m_entry.cAlternateFileName[0] ? m_entry.cAlternateFileName : m_entry.cFileName;
    const size_t size = m_entry.cAlternateFileName[0] ? sizeof m_entry.cAlternateFileName : sizeof m_entry.cFileName;
    const size_t length = strnlen(name, size - 1);
    std::memcpy(buffer, name, length);
    buffer[length] = '\0';
    return buffer;
}

bool QuelmFind::FoundDosTime(WORD& date, WORD& time) const
{
    // The platform keeps file times in UTC, so the shift to local time comes before the DOS form.
    // When either step fails, the two getters below give 0.
    FILETIME local{};
    return FileTimeToLocalFileTime(&m_entry.ftLastWriteTime, &local) && FileTimeToDosDateTime(&local, &date, &time);
}

UINT QuelmFind::uGetFoundTime()
{
    WORD date = 0;
    WORD time = 0;
    return FoundDosTime(date, time) ? time : 0;
}

UINT QuelmFind::uGetFoundDate()
{
    WORD date = 0;
    WORD time = 0;
    return FoundDosTime(date, time) ? date : 0;
}
