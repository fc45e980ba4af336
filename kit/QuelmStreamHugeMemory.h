// A growable stream over a movable global memory block; downloads and unpacked data
// arrive in it.
#pragma once

#include "kit/QuelmStream.h"

class QK_EXPORT QuelmStreamHugeMemory : public QuelmStream {
public:
    QuelmStreamHugeMemory(UINT streamType = QUELM_STREAM_HUGEMEMORY, DWORD initialSize = 32000);
    ~QuelmStreamHugeMemory() override;

    int Open(char* name, UINT flags, UINT unused) override;
    // -1 when the position is at the end; a short count at the tail.
    LONG StreamIn(void* buffer, DWORD count) override;
    int Seek(LONG offset, int origin) override;
    LONG Tell() override;
    // 0 at the end and for a zero byte (without moving); other bytes as 0..255.
    int Getc() override;
    int Ungetc(int c) override;
    int Feof() override;
    LONG Copy(QuelmStream* destination) override;
    LONG lGetStreamSize() override;
    // Grows the capacity by `count` bytes; 0 when it cannot (the block then stays as it was).
    // The block underneath grows geometrically, so most growths move nothing.
    virtual int ExtendBuffer(DWORD count);
    // Appends at the position, growing the block to what is needed plus one zero byte.
    // Returns the count, or 0 when the block could not hold it.
    LONG StreamOut(const void* data, UINT count) override;

    // The locked data, valid until the next write.
    const char* pGetData() const { return m_pData; }
    DWORD dwGetCapacity() const { return m_dwCapacity; }
    DWORD dwGetInitialSize() const { return m_dwInitialSize; }
    // How often the memory block itself was allocated anew to grow.
    UINT uGetBlockGrowths() const { return m_uBlockGrowths; }

protected:
    bool NextByte(unsigned char& byte) override;

private:
    const unsigned char* Bytes() const { return reinterpret_cast<const unsigned char*>(m_pData); }

    HGLOBAL m_hMemory = nullptr;
    char* m_pData = nullptr;
    DWORD m_dwInitialSize = 0;
    DWORD m_dwPosition = 0;
    DWORD m_dwCapacity = 0;
    DWORD m_dwAllocated = 0;
    UINT m_uBlockGrowths = 0;
    DWORD m_dwDataSize = 0;
};
