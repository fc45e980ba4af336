/*
 * Copies request text into a fresh global memory block that the caller must free with GlobalFree;
 * the other requests are empty hooks, of which the four-argument one answers 1.
 */
#include "kit/QuelmRequestMgr.h"

#include <cstring>

namespace {

constexpr SIZE_T kStringBlock = 256;

}  // namespace

QuelmRequestMgr::QuelmRequestMgr(QuelmSessionMgr* manager)
    : QuelmSession(manager)
{
}

QuelmRequestMgr::~QuelmRequestMgr() = default;

void QuelmRequestMgr::Request(LONG_PTR, LONG_PTR) {}
void QuelmRequestMgr::RequestFile(char*) {}
void QuelmRequestMgr::RequestValue(LONG_PTR) {}
void QuelmRequestMgr::RequestValue2(LONG_PTR) {}
int QuelmRequestMgr::RequestFour(LONG_PTR, LONG_PTR, LONG_PTR, LONG_PTR) { return 1; }

HGLOBAL QuelmRequestMgr::RequestString(const char* text)
{
    if (!text || !*text)
        return nullptr;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kStringBlock);
    if (!block)
        return nullptr;
    char* data = static_cast<char*>(GlobalLock(block));
    // The caller gets null here and so has no handle to free; the block must be released before
    // leaving.
    if (!data) {
        GlobalFree(block);
        return nullptr;
    }
    // Longer strings are cut to fit the block with its terminator.
    size_t length = strnlen(text, kStringBlock - 1);
    std::memcpy(data, text, length);
    data[length] = '\0';
    GlobalUnlock(block);
    return block;
}
