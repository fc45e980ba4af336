// The byte-stream interface of the kit: layouts, the VRML reader, gzip unpacking and
// downloads all read and write through it. The base recognises the kind of content
// from the first bytes.
#pragma once

#include <windows.h>

#include "kit/QkExport.h"
#include "kit/QuelmForward.h"

// Stream types.
constexpr UINT QUELM_STREAM_FILE = 3;
constexpr UINT QUELM_STREAM_HUGEMEMORY = 4;

// File types reported by uGetFileType.
constexpr UINT QUELM_FILETYPE_UNKNOWN = 0;
constexpr UINT QUELM_FILETYPE_VRML10 = 1;
constexpr UINT QUELM_FILETYPE_INVENTOR = 2;
constexpr UINT QUELM_FILETYPE_OTHER = 3;
constexpr UINT QUELM_FILETYPE_GZIP = 10;

// Seek origins.
constexpr int QUELM_SEEK_SET = 0;
constexpr int QUELM_SEEK_CUR = 1;
constexpr int QUELM_SEEK_END = 2;

// Open flags (the Windows file-open flags).
constexpr UINT QUELM_OF_WRITE = 0x1;
constexpr UINT QUELM_OF_READWRITE = 0x2;
constexpr UINT QUELM_OF_CREATE = 0x1000;

class QK_EXPORT QuelmStream {
public:
    explicit QuelmStream(UINT streamType = 0);
    virtual ~QuelmStream();

    QuelmStream(const QuelmStream&) = delete;
    QuelmStream& operator=(const QuelmStream&) = delete;

    virtual UINT uGetStreamType();
    virtual UINT uSetStreamType(UINT streamType);
    // Detects the content from the first 20 bytes on first use and caches it.
    virtual UINT uGetFileType();
    virtual UINT uSetFileType(UINT fileType);
    virtual LONG StreamOut(const void* data, UINT count);
    virtual LONG StreamIn(void* buffer, DWORD count);
    // 0 on success, non-zero when the target is refused.
    virtual int Seek(LONG offset, int origin);
    virtual LONG Tell();
    virtual int Open(char* name, UINT flags, UINT unused);
    virtual int Getc();
    virtual int Ungetc(int c);
    virtual int Feof();
    // Copies from the current position to the destination; returns the bytes written.
    virtual LONG Copy(QuelmStream* destination);
    // Reads one line without its line feed into buffer (limit + 2 bytes), always
    // terminated. 1 when a line feed ended the line, 0 at the end of the data or when
    // the line is longer than limit + 1 characters.
    virtual int Gets(char* buffer, int limit);
    virtual LONG lGetStreamSize();

protected:
    // The next byte for the line reader; false at the end of the data (and, for the
    // memory streams, at a zero byte, which Getc does not move past).
    virtual bool NextByte(unsigned char& byte);

private:
    UINT m_uStreamType = 0;
    UINT m_uFileType = QUELM_FILETYPE_UNKNOWN;
};
