/*
 * Serves reads from a block of bytes that is either a private copy in m_data or the caller's own
 * memory. Reads go through m_pBytes, so it has to be set again whenever m_data may have moved. The
 * position runs from 0 to m_uDataSize, and ExtendBuffer enlarges the capacity without changing
 * that limit.
 */
#include "kit/QuelmStreamMemory.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "kit/QuelmStreamSeek.h"

QuelmStreamMemory::QuelmStreamMemory(const void* data, UINT size)
    : QuelmStream(0)
{
    if (!data)
        size = 0;
    try {
        m_data.assign(static_cast<const unsigned char*>(data), static_cast<const unsigned char*>(data) + size);
        m_uDataSize = size;
    } catch (const std::bad_alloc&) {
        // A failed copy leaves an empty stream instead of passing the exception on.
        m_uDataSize = 0;
    }
    m_pBytes = m_data.data();
}

QuelmStreamMemory::QuelmStreamMemory(const void* data, UINT size, Ownership)
    : QuelmStream(0)
{
    m_pBytes = static_cast<const unsigned char*>(data);
    m_uDataSize = data ? size : 0;
    m_borrowed = data != nullptr;
}

QuelmStreamMemory::~QuelmStreamMemory() = default;

int QuelmStreamMemory::Open(char*, UINT, UINT) { return 1; }

LONG QuelmStreamMemory::StreamIn(void* buffer, DWORD count)
{
    // All or nothing: at position 6 of 10, a count of 4 is read and a count of 5 returns 0 without
    // moving. The 64-bit sum cannot wrap.
    if (!buffer || static_cast<uint64_t>(m_uPosition) + count > m_uDataSize)
        return 0;
    std::memcpy(buffer, m_pBytes + m_uPosition, count);
    m_uPosition += count;
    return static_cast<LONG>(count);
}

int QuelmStreamMemory::Seek(LONG offset, int origin)
{
    return QuelmStreamSeek(m_uPosition, m_uDataSize, offset, origin);
}

LONG QuelmStreamMemory::Tell() { return static_cast<LONG>(m_uPosition); }

int QuelmStreamMemory::Getc()
{
    unsigned char byte = 0;
    return QuelmStreamTakeByte(m_pBytes, m_uPosition, m_uDataSize, byte) ? static_cast<signed char>(byte) : 0;
}

int QuelmStreamMemory::Ungetc(int) { return QuelmStreamStepBack(m_uPosition); }

int QuelmStreamMemory::Feof() { return m_uPosition >= m_uDataSize ? 1 : 0; }

LONG QuelmStreamMemory::lGetStreamSize() { return static_cast<LONG>(m_uDataSize); }

int QuelmStreamMemory::ExtendBuffer(UINT count)
{
    if (static_cast<uint64_t>(uGetCapacity()) + count > 0xFFFFFFFFu)
        return 0;
    try {
        if (m_borrowed) {
            m_data.assign(m_pBytes, m_pBytes + m_uDataSize);
            m_borrowed = false;
        }
        // The block grows at least by half of itself; the capacity reported stays exact.
        size_t wanted = m_data.size() + count;
        // A full block of 100 extended by 10 reserves 150, so the next four such calls move
        // nothing.
        if (wanted > m_data.capacity())
            m_data.reserve(std::max(wanted, m_data.capacity() + m_data.capacity() / 2));
        m_data.resize(wanted);
    } catch (const std::bad_alloc&) {
        // If the copy itself failed, the caller's data is still read; if only the growth failed,
        // the copy already made is.
        m_pBytes = m_borrowed ? m_pBytes : m_data.data();
        return 0;
    }
    m_pBytes = m_data.data();
    return 1;
}

bool QuelmStreamMemory::NextByte(unsigned char& byte)
{
    return QuelmStreamTakeByte(m_pBytes, m_uPosition, m_uDataSize, byte);
}
