// gzip (RFC 1952) decompression through zlib: concatenated members, the old second magic
// byte 0x9E taken as 0x8B, and a cap on the bytes produced.
#pragma once

#include <cstdint>

#include "kit/QkExport.h"
#include "kit/QuelmConverterSettings.h"
#include "picture/ByteStreams.h"
#include "win32/Result.h"

namespace picture {

using vok::Error;
using vok::Result;
using vok::Status;
using vok::Success;

constexpr uint64_t kDefaultGzipOutputLimit = QuelmConverterSettings::kDefaultGzipOutputLimit;

// True when the bytes begin with 1F 8B or 1F 9E.
QK_EXPORT bool IsGzipMagic(const uint8_t* bytes, size_t size);

class QK_EXPORT GzipInflater {
public:
    explicit GzipInflater(uint64_t outputLimit = kDefaultGzipOutputLimit)
        : m_limit(outputLimit)
    {
    }

    // Reads the input in pieces of 16,384 bytes and appends what it unpacks to the sink.
    // Bytes after the last member that do not begin another one are ignored. On failure
    // the sink keeps what was unpacked before it.
    Status Inflate(ByteSource& input, ByteSink& output);

    uint64_t BytesWritten() const { return m_written; }
    // True when unpacked data was cut off by the output limit or refused by the sink: the
    // output is then short of what the input holds, however whole the input was.
    bool OutputLost() const { return m_outputLost; }

private:
    uint64_t m_limit;
    uint64_t m_written = 0;
    bool m_outputLost = false;
};

}  // namespace picture
