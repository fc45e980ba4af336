// A stream over a buffered file of the platform layer.
#pragma once

#include <cstdio>

#include "kit/QuelmStream.h"

class QK_EXPORT QuelmStreamFile : public QuelmStream {
public:
    explicit QuelmStreamFile(UINT streamType = QUELM_STREAM_FILE);
    ~QuelmStreamFile() override;

    // Mode by flags: write "wb"; read-write "w+b" with create, else "r+b";
    // create alone "wb"; otherwise "rb". 1 if the file opened.
    int Open(char* name, UINT flags, UINT unused) override;
    LONG StreamOut(const void* data, UINT count) override;
    LONG StreamIn(void* buffer, DWORD count) override;
    int Seek(LONG offset, int origin) override;
    LONG Tell() override;
    int Getc() override;
    int Ungetc(int c) override;
    int Feof() override;
    LONG Copy(QuelmStream* destination) override;
    LONG lGetStreamSize() override;

    // True while a file is open behind the stream.
    bool bIsOpen() const { return m_pFile != nullptr; }

    // The buffered-file mode Open chooses for the flags.
    static const char* ModeForFlags(UINT flags);

protected:
    bool NextByte(unsigned char& byte) override;

private:
    FILE* m_pFile = nullptr;
};
