/*
 * Adapts kit streams to the decoders' byte interfaces, turning large transfers into pieces of at
 * most 1 GiB so that each count fits a LONG.
 */
#include "picture/KitStreamIo.h"

#include "kit/QuelmStream.h"

namespace picture {

size_t StreamSource::Read(void* buffer, size_t n)
{
    // Some streams refuse a read that would pass their end, so ask only for what is left.
    LONG size = m_stream.lGetStreamSize();
    LONG position = m_stream.Tell();
    // A negative size or position means the remainder is unknown, and the request goes out
    // uncapped.
    if (size >= 0 && position >= 0) {
        if (position >= size)
            return 0;
        if (n > size_t(size - position))
            n = size_t(size - position);
    }
    size_t total = 0;
    auto* out = static_cast<char*>(buffer);
    while (total < n) {
        DWORD piece = DWORD(n - total < 0x40000000 ? n - total : 0x40000000);
        LONG got = m_stream.StreamIn(out + total, piece);
        if (got <= 0)
            break;
        total += size_t(got);
        // A short piece counts as the end of the data.
        if (DWORD(got) < piece)
            break;
    }
    return total;
}

void StreamSource::PutBack(size_t n)
{
    LONG position = m_stream.Tell();
    if (n == 0 || position < 0)
        return;
    // From position 100, putting back 30 seeks to 70; putting back 150 stops at 0.
    m_stream.Seek(n < size_t(position) ? LONG(position - LONG(n)) : 0, QUELM_SEEK_SET);
}

bool StreamSink::Write(const void* data, size_t n)
{
    auto* in = static_cast<const char*>(data);
    while (n) {
        UINT piece = UINT(n < 0x40000000 ? n : 0x40000000);
        if (m_stream.StreamOut(in, piece) != LONG(piece))
            return false;
        in += piece;
        n -= piece;
    }
    return true;
}

}  // namespace picture
