#include "kit/QuelmStream.h"

#include <cstring>

QuelmStream::QuelmStream(UINT streamType)
    : m_uStreamType(streamType)
{
}

QuelmStream::~QuelmStream() = default;

UINT QuelmStream::uGetStreamType() { return m_uStreamType; }
UINT QuelmStream::uSetStreamType(UINT streamType) { return m_uStreamType = streamType; }
UINT QuelmStream::uSetFileType(UINT fileType) { return m_uFileType = fileType; }

UINT QuelmStream::uGetFileType()
{
    if (m_uFileType != QUELM_FILETYPE_UNKNOWN)
        return m_uFileType;

    // A short stream still compares against the zeroed rest of the buffer.
    char head[64] = {};
    LONG position = Tell();
    Seek(0, QUELM_SEEK_SET);
    // Ask only for what exists: a memory stream refuses a read that would pass its end.
    LONG size = lGetStreamSize();
    DWORD wanted = size >= 20 ? 20 : (size > 0 ? static_cast<DWORD>(size) : 0);
    if (wanted)
        StreamIn(head, wanted);

    UINT type = QUELM_FILETYPE_OTHER;
    const auto b0 = static_cast<unsigned char>(head[0]);
    const auto b1 = static_cast<unsigned char>(head[1]);
    if (std::memcmp(head, "#VRML V1.0 ascii", 16) == 0)
        type = QUELM_FILETYPE_VRML10;
    else if (std::memcmp(head, "#Inventor V1.0 ascii", 20) == 0 || std::memcmp(head, "#Inventor V2.0 ascii", 20) == 0)
        type = QUELM_FILETYPE_INVENTOR;
    else if (b0 == 0x1F && (b1 == 0x8B || b1 == 0x9E))
        type = QUELM_FILETYPE_GZIP;

    Seek(position, QUELM_SEEK_SET);
    return m_uFileType = type;
}

LONG QuelmStream::StreamOut(const void*, UINT) { return 0; }
LONG QuelmStream::StreamIn(void*, DWORD) { return 0; }
int QuelmStream::Seek(LONG, int) { return 0; }
LONG QuelmStream::Tell() { return 0; }
int QuelmStream::Open(char*, UINT, UINT) { return 0; }
int QuelmStream::Getc() { return 0; }
int QuelmStream::Ungetc(int) { return 0; }
int QuelmStream::Feof() { return 0; }
LONG QuelmStream::Copy(QuelmStream*) { return 0; }
LONG QuelmStream::lGetStreamSize() { return 0; }

bool QuelmStream::NextByte(unsigned char& byte)
{
    // A character counts only when it moved the position: the end of the data and a
    // zero byte leave it where it was, while 0xFF is an ordinary byte.
    if (Feof())
        return false;
    LONG before = Tell();
    int c = Getc();
    if (Tell() == before)
        return false;
    byte = static_cast<unsigned char>(c);
    return true;
}

int QuelmStream::Gets(char* buffer, int limit)
{
    if (!buffer)
        return 0;
    if (limit < 0)
        limit = 0;
    int stored = 0;
    unsigned char byte = 0;
    for (;;) {
        if (!NextByte(byte)) {
            buffer[stored] = '\0';
            return 0;
        }
        if (byte == '\n') {
            buffer[stored] = '\0';
            return 1;
        }
        buffer[stored++] = static_cast<char>(byte);
        if (stored > limit) {
            buffer[stored] = '\0';
            return 0;
        }
    }
}
