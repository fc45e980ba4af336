// DROPFILES blocks of any content (as other programs may build them) through the drop calls.
#include <windows.h>

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size);
    if (!memory)
        return 0;
    if (size)
        std::memcpy(GlobalLock(memory), data, size);
    GlobalUnlock(memory);
    HDROP drop = reinterpret_cast<HDROP>(memory);
    UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
    char name[16];
    for (UINT i = 0; i <= count && i < 64; ++i) {
        DragQueryFileA(drop, i, nullptr, 0);
        DragQueryFileA(drop, i, name, sizeof name);
    }
    POINT pt;
    DragQueryPoint(drop, &pt);
    DragFinish(drop);
    return 0;
}
