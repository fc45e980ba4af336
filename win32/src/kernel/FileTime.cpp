// File times, system times and DOS dates.
#include "FileTime.h"

#include "win32/kernel.h"

#include <chrono>

namespace win32 {

// Converts between 100-nanosecond tick counts, POSIX timespecs, calendar fields and packed DOS
// words. The exported conversions check their arguments and then lean on the helpers here:
// SystemTimeToFileTime goes through DaysFrom1601, and SystemTimeOfTicks goes back through
// CivilFromDays1601. The DOS conversions are built on the SYSTEMTIME ones and so share their range
// checks. Nothing is kept between calls, but the local-time functions read the current UTC offset
// afresh through LocalBias.
FILETIME FileTimeOfTimespec(const timespec& ts)
{
    int64_t ticks = static_cast<int64_t>(ts.tv_sec) * 10000000 + ts.tv_nsec / 100;
    int64_t v = ticks + static_cast<int64_t>(kUnixEpochAsFileTime);
    return FileTimeOf(v < 0 ? 0 : static_cast<uint64_t>(v));
}

timespec TimespecOfFileTime(const FILETIME& t)
{
    int64_t ticks = static_cast<int64_t>(FileTimeValue(t)) - static_cast<int64_t>(kUnixEpochAsFileTime);
    timespec ts;
    // Division truncates toward zero, which leaves a negative remainder for times before 1970.
    // Borrowing a second keeps tv_nsec from going negative: one tick before the epoch gives sec 0
    // and rem -1, and ends as tv_sec -1 and tv_nsec 999999900.
    int64_t sec = ticks / 10000000;
    int64_t rem = ticks % 10000000;
    if (rem < 0) {
        rem += 10000000;
        --sec;
    }
    ts.tv_sec = static_cast<time_t>(sec);
    ts.tv_nsec = static_cast<long>(rem * 100);
    return ts;
}

}  // namespace win32

namespace {

constexpr uint64_t kTicksPerSecond = 10000000ULL;
constexpr uint64_t kTicksPerDay = kTicksPerSecond * 86400;
constexpr uint64_t kMaxFileTime = 0x7FFFFFFFFFFFFFFFULL;

// Days from 1 January 1601 to the given civil date (proleptic Gregorian).
int64_t DaysFrom1601(int64_t y, unsigned m, unsigned d)
{
    // The year is counted from March, so a leap day falls at its end and one formula covers the
    // month lengths. For 1 January 1601, y becomes 1600, era 4, yoe 0 and doy 306, which gives
    // -134774 days from 1970 and a result of 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const int64_t daysFrom1970 = era * 146097 + static_cast<int64_t>(doe) - 719468;
    return daysFrom1970 + 134774; // 1601-01-01 is 134774 days before 1970-01-01
}

void CivilFromDays1601(int64_t days, int64_t& y, unsigned& m, unsigned& d)
{
    int64_t z = days - 134774 + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days passed so far, so that dividing by 365 gives the year within the
    // era. On day 1460, the leap day that closes the fourth year, 1460 - 1 = 1459 still yields 3
    // and not 4.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
}

bool IsLeap(unsigned y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// m must be 1 to 12 because it indexes the table; ValidDate tests the month first and relies on &&
// to stop there.
unsigned DaysInMonth(unsigned y, unsigned m)
{
    static const unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

bool ValidDate(unsigned y, unsigned m, unsigned d)
{
    return m >= 1 && m <= 12 && d >= 1 && d <= DaysInMonth(y, m);
}

// The current offset of local time from UTC in ticks, as Win32 applies it to every file time.
int64_t LocalBias()
{
    time_t now = time(nullptr);
    tm local;
    localtime_r(&now, &local);
    // tm_gmtoff counts seconds east of UTC, so one hour ahead becomes 36000000000 ticks, to be
    // added to UTC or taken from local time.
    return static_cast<int64_t>(local.tm_gmtoff) * static_cast<int64_t>(kTicksPerSecond);
}

void SystemTimeOfTicks(uint64_t v, SYSTEMTIME& st)
{
    int64_t days = static_cast<int64_t>(v / kTicksPerDay);
    uint64_t rest = v % kTicksPerDay;
    int64_t y;
    unsigned m, d;
    CivilFromDays1601(days, y, m, d);
    st.wYear = static_cast<WORD>(y);
    st.wMonth = static_cast<WORD>(m);
    st.wDay = static_cast<WORD>(d);
    st.wDayOfWeek = static_cast<WORD>((days + 1) % 7); // 1 January 1601 was a Monday
    st.wHour = static_cast<WORD>(rest / (kTicksPerSecond * 3600));
    st.wMinute = static_cast<WORD>(rest / (kTicksPerSecond * 60) % 60);
    st.wSecond = static_cast<WORD>(rest / kTicksPerSecond % 60);
    // 10000 ticks make a millisecond and anything finer is dropped, so going to SYSTEMTIME and
    // back can lose up to 9999 ticks.
    st.wMilliseconds = static_cast<WORD>(rest / 10000 % 1000);
}

uint64_t NowTicks()
{
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return win32::FileTimeValue(win32::FileTimeOfTimespec(ts));
}

}  // namespace

using namespace win32;

BOOL FileTimeToLocalFileTime(const FILETIME* fileTime, LPFILETIME localTime)
{
    if (!fileTime || !localTime) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // A local time that would fall before 1601 is held at 0, so near that limit
    // LocalFileTimeToFileTime can't restore the original value.
    int64_t v = static_cast<int64_t>(FileTimeValue(*fileTime)) + LocalBias();
    *localTime = FileTimeOf(static_cast<uint64_t>(v < 0 ? 0 : v));
    return TRUE;
}

BOOL LocalFileTimeToFileTime(const FILETIME* localTime, LPFILETIME fileTime)
{
    if (!fileTime || !localTime) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    int64_t v = static_cast<int64_t>(FileTimeValue(*localTime)) - LocalBias();
    *fileTime = FileTimeOf(static_cast<uint64_t>(v < 0 ? 0 : v));
    return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME systemTime)
{
    if (!fileTime || !systemTime || FileTimeValue(*fileTime) > kMaxFileTime) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    SystemTimeOfTicks(FileTimeValue(*fileTime), *systemTime);
    return TRUE;
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* st, LPFILETIME fileTime)
{
    // wDayOfWeek is not looked at, so a wrong weekday is no reason for refusal. The checks must
    // come first because DaysFrom1601 computes a number for impossible dates too, and a year
    // before 1601 would make the day count negative ahead of the unsigned cast.
    if (!st || !fileTime || st->wYear < 1601 || st->wYear > 30827 || !ValidDate(st->wYear, st->wMonth, st->wDay) ||
        st->wHour > 23 || st->wMinute > 59 || st->wSecond > 59 || st->wMilliseconds > 999) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    uint64_t days = static_cast<uint64_t>(DaysFrom1601(st->wYear, st->wMonth, st->wDay));
    uint64_t v = days * kTicksPerDay + (st->wHour * 3600ULL + st->wMinute * 60ULL + st->wSecond) * kTicksPerSecond +
                 st->wMilliseconds * 10000ULL;
    *fileTime = FileTimeOf(v);
    return TRUE;
}

BOOL FileTimeToDosDateTime(const FILETIME* fileTime, LPWORD dosDate, LPWORD dosTime)
{
    SYSTEMTIME st;
    // The order of the || terms matters: FileTimeToSystemTime fills st before its year is read.
    // The DOS year has seven bits, hence 1980 to 2107. 3 February 2000 packs as 20 << 9 | 2 << 5 |
    // 3 = 10307, and 13 seconds are stored as 6, which reads back as 12.
    if (!fileTime || !dosDate || !dosTime || !FileTimeToSystemTime(fileTime, &st) || st.wYear < 1980 ||
        st.wYear > 2107) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *dosDate = static_cast<WORD>(((st.wYear - 1980) << 9) | (st.wMonth << 5) | st.wDay);
    *dosTime = static_cast<WORD>((st.wHour << 11) | (st.wMinute << 5) | (st.wSecond / 2));
    return TRUE;
}

BOOL DosDateTimeToFileTime(WORD dosDate, WORD dosTime, LPFILETIME fileTime)
{
    SYSTEMTIME st = {};
    st.wYear = static_cast<WORD>(1980 + (dosDate >> 9));
    st.wMonth = static_cast<WORD>((dosDate >> 5) & 0xF);
    st.wDay = static_cast<WORD>(dosDate & 0x1F);
    st.wHour = static_cast<WORD>(dosTime >> 11);
    st.wMinute = static_cast<WORD>((dosTime >> 5) & 0x3F);
    st.wSecond = static_cast<WORD>((dosTime & 0x1F) * 2);
    if (!fileTime)
        SetLastError(ERROR_INVALID_PARAMETER);
    // The unpacked bits can hold impossible values, such as month 0 or 62 seconds from a stored
    // 31; SystemTimeToFileTime turns those down and sets the error.
    return fileTime && SystemTimeToFileTime(&st, fileTime);
}

LONG CompareFileTime(const FILETIME* a, const FILETIME* b)
{
    if (!a || !b)
        return 0;
    uint64_t x = FileTimeValue(*a), y = FileTimeValue(*b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

void GetSystemTime(LPSYSTEMTIME time)
{
    if (time)
        SystemTimeOfTicks(NowTicks(), *time);
}

void GetLocalTime(LPSYSTEMTIME time)
{
    // The ticks are shifted before they are split into fields, so the date and weekday roll over
    // together with the hour.
    if (time)
        SystemTimeOfTicks(static_cast<uint64_t>(static_cast<int64_t>(NowTicks()) + LocalBias()), *time);
}
