// FILETIME arithmetic: 100-nanosecond intervals since 1 January 1601 (UTC).
#pragma once

#include "win32/base.h"

#include <cstdint>
#include <ctime>

namespace win32 {

constexpr uint64_t kUnixEpochAsFileTime = 116444736000000000ULL;

inline uint64_t FileTimeValue(const FILETIME& t)
{
    return (static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}

inline FILETIME FileTimeOf(uint64_t v)
{
    FILETIME t;
    t.dwLowDateTime = static_cast<DWORD>(v);
    t.dwHighDateTime = static_cast<DWORD>(v >> 32);
    return t;
}

// Times before 1601 come out as 0.
FILETIME FileTimeOfTimespec(const timespec& ts);
timespec TimespecOfFileTime(const FILETIME& t);

}  // namespace win32
