// A sink that keeps nothing, so a fuzzer measures the decoders and not its own memory.
#pragma once

#include "picture/ByteStreams.h"

class DiscardSink final : public picture::ByteSink {
public:
    bool Write(const void*, size_t n) override
    {
        m_bytes += n;
        return true;
    }
    size_t Bytes() const { return m_bytes; }

private:
    size_t m_bytes = 0;
};
