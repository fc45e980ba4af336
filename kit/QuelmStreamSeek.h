// Moves of the position shared by the memory streams.
#pragma once

#include <windows.h>

// Takes the byte at the position and moves past it; false, without moving, at the end
// of the data and at a zero byte (which Getc answers with 0 as it does at the end).
inline bool QuelmStreamTakeByte(const unsigned char* data, auto& position, uint32_t size, unsigned char& byte)
{
    if (!data || position >= size || data[position] == 0)
        return false;
    byte = data[position++];
    return true;
}

// Steps back one byte; 0 at the start. The character itself is not stored.
inline int QuelmStreamStepBack(auto& position)
{
    if (position < 1)
        return 0;
    --position;
    return 1;
}

// Seeking: every target from 0 to the data size is accepted; anything else leaves the
// position and reports a refusal. Offsets from the start count forward and offsets from
// the end backward, whatever their sign.

inline int QuelmStreamSeek(auto& position, uint32_t size, LONG offset, int origin)
{
    int64_t target;
    switch (origin) {
    case 0:
        target = offset < 0 ? -static_cast<int64_t>(offset) : offset;
        break;
    case 1:
        target = static_cast<int64_t>(position) + offset;
        break;
    case 2:
        target = static_cast<int64_t>(size) - (offset < 0 ? -static_cast<int64_t>(offset) : offset);
        break;
    default:
        return -1;
    }
    if (target < 0 || target > static_cast<int64_t>(size))
        return -1;
    position = static_cast<uint32_t>(target);
    return 0;
}
