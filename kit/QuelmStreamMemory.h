// A read-only stream over a heap block: a copy of the caller's data, or the caller's data
// itself, which must then outlive the stream and stay unchanged while it is read.
#pragma once

#include <vector>

#include "kit/QuelmStream.h"

class QK_EXPORT QuelmStreamMemory : public QuelmStream {
public:
    enum Ownership { Borrow };

    // Takes a copy of the data; capacity and data size are `size`.
    QuelmStreamMemory(const void* data, UINT size);
    // Reads the caller's data in place, without a copy; capacity and data size are `size`.
    // Growing the block (ExtendBuffer) first takes a copy.
    QuelmStreamMemory(const void* data, UINT size, Ownership);
    ~QuelmStreamMemory() override;

    int Open(char* name, UINT flags, UINT unused) override;
    LONG StreamIn(void* buffer, DWORD count) override;
    int Seek(LONG offset, int origin) override;
    LONG Tell() override;
    // 0 at the end of the data and for a zero byte (without moving); other bytes as
    // signed chars.
    int Getc() override;
    int Ungetc(int c) override;
    int Feof() override;
    LONG lGetStreamSize() override;
    // Grows the block by `count` bytes; 0 when it cannot.
    virtual int ExtendBuffer(UINT count);

    UINT uGetCapacity() const { return m_borrowed ? m_uDataSize : static_cast<UINT>(m_data.size()); }

protected:
    bool NextByte(unsigned char& byte) override;

private:
    std::vector<unsigned char> m_data;
    const unsigned char* m_pBytes = nullptr;  // what is read: m_data's, or the caller's
    bool m_borrowed = false;
    UINT m_uPosition = 0;
    UINT m_uDataSize = 0;
};
