/*
 * Reads and writes a stream through a C FILE that the object owns. Open must succeed first; until
 * then the byte calls do nothing and return 0. Opening again closes the previous file, and the
 * destructor closes the last one.
 */
#include "kit/QuelmStreamFile.h"

#include <vector>

namespace {

constexpr DWORD kCopyChunk = 30720;

}  // namespace

QuelmStreamFile::QuelmStreamFile(UINT streamType)
    : QuelmStream(streamType)
{
}

QuelmStreamFile::~QuelmStreamFile()
{
    if (m_pFile)
        std::fclose(m_pFile);
}

// The tests run in order, so write beats the other flags. Read-write with create (0x1002) gives
// "w+b", which empties the file; without create, "r+b" needs an existing one.
const char* QuelmStreamFile::ModeForFlags(UINT flags)
{
    if (flags & QUELM_OF_WRITE)
        return "wb";
    if (flags & QUELM_OF_READWRITE)
        return (flags & QUELM_OF_CREATE) ? "w+b" : "r+b";
    if (flags & QUELM_OF_CREATE)
        return "wb";
    return "rb";
}

// The old file is closed before the new one is tried, so a failed Open leaves no file open.
int QuelmStreamFile::Open(char* name, UINT flags, UINT)
{
    if (!name)
        return 0;
    if (m_pFile) {
        std::fclose(m_pFile);
        m_pFile = nullptr;
    }
    m_pFile = Win32OpenFile(name, ModeForFlags(flags));
    return m_pFile ? 1 : 0;
}

LONG QuelmStreamFile::StreamOut(const void* data, UINT count)
{
    if (!m_pFile || !data)
        return 0;
    return static_cast<LONG>(std::fwrite(data, 1, count, m_pFile));
}

LONG QuelmStreamFile::StreamIn(void* buffer, DWORD count)
{
    if (!m_pFile || !buffer)
        return 0;
    return static_cast<LONG>(std::fread(buffer, 1, count, m_pFile));
}

int QuelmStreamFile::Seek(LONG offset, int origin)
{
    if (!m_pFile)
        return 0;
    return std::fseek(m_pFile, offset, origin);
}

LONG QuelmStreamFile::Tell()
{
    if (!m_pFile)
        return 0;
    return static_cast<LONG>(std::ftell(m_pFile));
}

int QuelmStreamFile::Getc()
{
    if (!m_pFile)
        return 0;
    return std::fgetc(m_pFile);
}

int QuelmStreamFile::Ungetc(int c)
{
    if (!m_pFile)
        return 0;
    return std::ungetc(c, m_pFile);
}

// Turns true only after a read has run into the end, not on reaching the last byte.
int QuelmStreamFile::Feof()
{
    if (!m_pFile)
        return 0;
    return std::feof(m_pFile);
}

LONG QuelmStreamFile::lGetStreamSize()
{
    if (!m_pFile)
        return 0;
    long position = std::ftell(m_pFile);
    std::fseek(m_pFile, 0, SEEK_END);
    long size = std::ftell(m_pFile);
    std::fseek(m_pFile, position, SEEK_SET);
    return static_cast<LONG>(size);
}

// A short write ends the copy, but the file position already stands behind the whole chunk read.
LONG QuelmStreamFile::Copy(QuelmStream* destination)
{
    if (!m_pFile || !destination)
        return 0;
    std::vector<char> chunk(kCopyChunk);
    LONG written = 0;
    // From the current position to the end: only what was read is written.
    for (;;) {
        size_t n = std::fread(chunk.data(), 1, chunk.size(), m_pFile);
        if (n == 0)
            break;
        LONG out = destination->StreamOut(chunk.data(), static_cast<UINT>(n));
        if (out > 0)
            written += out;
        if (out < static_cast<LONG>(n))
            break;
    }
    return written;
}

// fgetc returns 255 for a 0xFF byte and a negative EOF at the end, so the two stay distinct.
bool QuelmStreamFile::NextByte(unsigned char& byte)
{
    if (!m_pFile)
        return false;
    int c = std::fgetc(m_pFile);
    if (c == EOF)
        return false;
    byte = static_cast<unsigned char>(c);
    return true;
}
