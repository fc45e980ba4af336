// Layout records: a header and its child records in the form the first byte's version
// selects, inline child containers included; what reads back is written, read again
// and written again, and both writes must agree.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "kit/QuelmRecords.h"
#include "kit/QuelmStreamHugeMemory.h"
#include "kit/QuelmStreamMemory.h"

namespace {

std::string Write(const QkLayout& layout, int classID)
{
    QuelmStreamHugeMemory stream(QUELM_STREAM_HUGEMEMORY, 4096);
    if (QkWriteLayout(&stream, classID, &layout) != 0)
        std::abort();
    return std::string(stream.pGetData(), static_cast<size_t>(stream.lGetStreamSize()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The container the layout is loaded into: mostly the plain container, sometimes
    // another class, so that inline headers come without their children.
    const int classID = size % 7 == 0 ? 34 : 32;
    QuelmStreamMemory stream(data, static_cast<UINT>(size));
    QkLayout layout;
    if (QkReadLayout(&stream, classID, &layout) != 0)
        return 0;
    const std::string once = Write(layout, classID);
    QuelmStreamMemory again(once.data(), static_cast<UINT>(once.size()));
    QkLayout reread;
    if (QkReadLayout(&again, classID, &reread) != 0 || again.Tell() != static_cast<LONG>(once.size()))
        std::abort();
    if (Write(reread, classID) != once)
        std::abort();
    return 0;
}
