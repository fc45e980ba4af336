/*
 * Keeps a stream in a movable global memory block that stays locked between calls, so its bytes
 * are reached directly through m_pData. Reads stop at the data size, which stays within the
 * capacity, which in turn stays within the allocated size. StreamOut asks ExtendBuffer for room,
 * and only there can the block move, so a pointer into it may not outlive a write.
 */
#include "kit/QuelmStreamHugeMemory.h"

#include <cstring>

#include "kit/QuelmStreamSeek.h"

QuelmStreamHugeMemory::QuelmStreamHugeMemory(UINT streamType, DWORD initialSize)
    : QuelmStream(streamType)
    , m_dwInitialSize(initialSize)
{
    // With size 0 the handle has no memory behind it and the lock gives null; the first write then
    // allocates through ExtendBuffer.
    m_hMemory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, initialSize);
    if (m_hMemory) {
        m_pData = static_cast<char*>(GlobalLock(m_hMemory));
        m_dwCapacity = m_dwAllocated = initialSize;
    }
}

QuelmStreamHugeMemory::~QuelmStreamHugeMemory()
{
    if (m_hMemory) {
        GlobalUnlock(m_hMemory);
        GlobalFree(m_hMemory);
    }
}

int QuelmStreamHugeMemory::Open(char*, UINT, UINT) { return 1; }

// Gives what is left when less than `count` remains: at position 90 of 100, a request for 20
// returns 10. At the end it returns -1, not 0.
LONG QuelmStreamHugeMemory::StreamIn(void* buffer, DWORD count)
{
    if (!buffer)
        return 0;
    if (m_dwPosition >= m_dwDataSize)
        return -1;
    DWORD available = m_dwDataSize - m_dwPosition;
    DWORD n = count < available ? count : available;
    std::memcpy(buffer, m_pData + m_dwPosition, n);
    m_dwPosition += n;
    return static_cast<LONG>(n);
}

int QuelmStreamHugeMemory::Seek(LONG offset, int origin)
{
    return QuelmStreamSeek(m_dwPosition, m_dwDataSize, offset, origin);
}

LONG QuelmStreamHugeMemory::Tell() { return static_cast<LONG>(m_dwPosition); }

int QuelmStreamHugeMemory::Getc()
{
    unsigned char byte = 0;
    return QuelmStreamTakeByte(Bytes(), m_dwPosition, m_dwDataSize, byte) ? byte : 0;
}

int QuelmStreamHugeMemory::Ungetc(int) { return QuelmStreamStepBack(m_dwPosition); }

// True as soon as the position reaches the end, before any read has failed.
int QuelmStreamHugeMemory::Feof() { return m_dwPosition >= m_dwDataSize ? 1 : 0; }

LONG QuelmStreamHugeMemory::lGetStreamSize() { return static_cast<LONG>(m_dwDataSize); }

// Raises the capacity by `count`. With 1000 bytes allocated and full, a request for 101 makes the
// block 1500 and the capacity 1101; later requests up to 1500 need no new block. Sizes stop at
// 0x7FFFFFFF because they are returned as LONG.
int QuelmStreamHugeMemory::ExtendBuffer(DWORD count)
{
    uint64_t wanted = static_cast<uint64_t>(m_dwCapacity) + count;
    if (wanted > 0x7FFFFFFFu)
        return 0;
    if (m_pData && wanted <= m_dwAllocated) {
        // The block already holds it: only the capacity grows.
        std::memset(m_pData + m_dwCapacity, 0, count);
        m_dwCapacity = static_cast<DWORD>(wanted);
        return 1;
    }
    // The block grows at least by half of itself, so appending costs a copy now and then,
    // not one per write.
    uint64_t block = static_cast<uint64_t>(m_dwAllocated) + m_dwAllocated / 2;
    if (block > 0x7FFFFFFFu)
        block = 0x7FFFFFFFu;
    if (block < wanted)
        block = wanted;
    HGLOBAL grown;
    if (m_hMemory) {
        GlobalUnlock(m_hMemory);
        grown = GlobalReAlloc(m_hMemory, static_cast<SIZE_T>(block), GMEM_MOVEABLE | GMEM_ZEROINIT);
        // The extra half is only a reserve, so when it cannot be had the exact size is tried.
        if (!grown && block > wanted) {
            block = wanted;
            grown = GlobalReAlloc(m_hMemory, static_cast<SIZE_T>(block), GMEM_MOVEABLE | GMEM_ZEROINIT);
        }
        // A failed GlobalReAlloc leaves the old block intact, so locking it again restores the
        // stream with its data.
        if (!grown) {
            m_pData = static_cast<char*>(GlobalLock(m_hMemory));
            return 0;
        }
    } else {
        grown = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<SIZE_T>(block));
        if (!grown && block > wanted) {
            block = wanted;
            grown = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<SIZE_T>(block));
        }
        if (!grown)
            return 0;
    }
    char* data = static_cast<char*>(GlobalLock(grown));
    // The handle is kept for the destructor to free, and all sizes drop to 0 to match the missing
    // pointer.
    if (!data) {
        m_hMemory = grown;
        m_pData = nullptr;
        m_dwCapacity = m_dwAllocated = 0;
        m_dwDataSize = m_dwPosition = 0;
        return 0;
    }
    // The spare bytes behind the data must read as zero.
    std::memset(data + m_dwCapacity, 0, static_cast<size_t>(block - m_dwCapacity));
    m_hMemory = grown;
    m_pData = data;
    m_dwCapacity = static_cast<DWORD>(wanted);
    m_dwAllocated = static_cast<DWORD>(block);
    ++m_uBlockGrowths;
    return 1;
}

// Writes all of `count` or nothing. Overwriting inside the data moves the position but not the
// size.
LONG QuelmStreamHugeMemory::StreamOut(const void* data, UINT count)
{
    if (!data && count)
        return 0;
    uint64_t end = static_cast<uint64_t>(m_dwPosition) + count;
    if (end + 1 > 0x7FFFFFFFu)
        return 0;
    if (end > m_dwCapacity || !m_pData) {
        // Asks for one byte more than needed: capacity 16 and end 20 extend by 5, to 21.
        if (!ExtendBuffer(static_cast<DWORD>(end - m_dwCapacity + 1)))
            return 0;
    }
    if (count)
        std::memcpy(m_pData + m_dwPosition, data, count);
    m_dwPosition = static_cast<DWORD>(end);
    if (m_dwPosition > m_dwDataSize)
        m_dwDataSize = m_dwPosition;
    return static_cast<LONG>(count);
}

LONG QuelmStreamHugeMemory::Copy(QuelmStream* destination)
{
    if (!destination || !m_pData)
        return 0;
    LONG written = 0;
    while (m_dwPosition < m_dwDataSize) {
        DWORD chunk = m_dwDataSize - m_dwPosition;
        if (chunk > 30720)
            chunk = 30720;
        LONG n = destination->StreamOut(m_pData + m_dwPosition, chunk);
        if (n <= 0)
            break;
        // Moves on only by what the destination took, so a later Copy resumes at the first byte
        // not written.
        m_dwPosition += static_cast<DWORD>(n);
        written += n;
        if (static_cast<DWORD>(n) < chunk)
            break;
    }
    return written;
}

bool QuelmStreamHugeMemory::NextByte(unsigned char& byte)
{
    return QuelmStreamTakeByte(Bytes(), m_dwPosition, m_dwDataSize, byte);
}
