// Seeking shared by the memory streams: every target from 0 to the data size is
// accepted; anything else leaves the position and reports a refusal. Offsets from the
// start count forward and offsets from the end backward, whatever their sign.
#pragma once

#include <windows.h>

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
