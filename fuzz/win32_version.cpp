// Version blocks of any content through VerQueryValueA. The block's own length (16 bits)
// bounds every read, so the input sits in a buffer of the largest length a block can give.
#include <windows.h>

#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> block(0x10000, 0);
    if (size)
        std::memcpy(block.data(), data, size < block.size() ? size : block.size());
    for (const char* query : {"\\", "\\StringFileInfo\\040904E4\\FileVersion", "\\VarFileInfo\\Translation", "\\a\\b\\c\\d"}) {
        void* value = nullptr;
        UINT length = 0;
        if (VerQueryValueA(block.data(), query, &value, &length) && value) {
            uint8_t sum = 0;
            for (UINT i = 0; i < length; ++i)
                sum = static_cast<uint8_t>(sum ^ static_cast<const uint8_t*>(value)[i]);
            volatile uint8_t sink = sum;
            (void)sink;
        }
    }
    return 0;
}
