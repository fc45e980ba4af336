// Kit streams as byte sources and sinks for the decoders.
#pragma once

#include "kit/QkExport.h"
#include "kit/QuelmForward.h"
#include "picture/ByteStreams.h"

namespace picture {

// Holds a reference, so the stream must outlive it; reads and PutBack move the stream's own
// position.
class StreamSource final : public ByteSource {
public:
    explicit StreamSource(QuelmStream& stream)
        : m_stream(stream)
    {
    }
    size_t Read(void* buffer, size_t n) override;
    void PutBack(size_t n) override;

private:
    QuelmStream& m_stream;
};

// Also borrows its stream. A failed Write may already have put earlier pieces into it.
class StreamSink final : public ByteSink {
public:
    explicit StreamSink(QuelmStream& stream)
        : m_stream(stream)
    {
    }
    bool Write(const void* data, size_t n) override;

private:
    QuelmStream& m_stream;
};

}  // namespace picture
