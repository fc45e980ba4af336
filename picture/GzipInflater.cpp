/*
 * Unpacks a run of gzip members from a byte source into a sink through zlib. Input keeps the
 * unread bytes in one buffer, so the magic check and zlib work on the same data and nothing is
 * lost between members. Inflate loops over members, then input pieces, then output pieces, and
 * holds the total against the limit before a piece reaches the sink.
 */
#include "picture/GzipInflater.h"

#include <cstring>
#include <memory>
#include <zlib.h>

namespace picture {

bool IsGzipMagic(const uint8_t* bytes, size_t size)
{
    return size >= 2 && bytes[0] == 0x1F && (bytes[1] == 0x8B || bytes[1] == 0x9E);
}

namespace {

constexpr size_t kPiece = 16384;

class Input {
public:
    explicit Input(ByteSource& source)
        : m_source(source)
    {
    }

    // Makes at least n bytes available unless the data ends first.
    size_t Ensure(size_t n)
    {
        if (m_available >= n || m_ended)
            return m_available;
        // The unread tail moves to the front so that a magic split across two reads becomes
        // contiguous. n must not exceed the 32,768-byte buffer.
        std::memmove(m_buffer, m_next, m_available);
        m_next = m_buffer;
        while (m_available < n && !m_ended) {
            size_t got = m_source.Read(m_buffer + m_available, sizeof m_buffer - m_available);
            if (got == 0)
                m_ended = true;
            m_available += got;
        }
        return m_available;
    }

    uint8_t* Next() { return m_next; }
    size_t Available() const { return m_available; }
    void Consumed(size_t n)
    {
        m_next += n;
        m_available -= n;
    }
    bool Ended() const { return m_ended && m_available == 0; }

private:
    ByteSource& m_source;
    uint8_t m_buffer[2 * kPiece];
    uint8_t* m_next = m_buffer;
    size_t m_available = 0;
    bool m_ended = false;
};

struct InflateStream {
    z_stream z{};
    bool open = false;
    ~InflateStream()
    {
        // inflateEnd may run only on a stream that inflateInit2 accepted, hence the flag.
        if (open)
            inflateEnd(&z);
    }
};

}  // namespace

Status GzipInflater::Inflate(ByteSource& source, ByteSink& output)
{
    m_written = 0;
    auto input = std::make_unique<Input>(source);
    auto out = std::make_unique<uint8_t[]>(kPiece);
    InflateStream stream;
    // 15 + 16: a 32 KiB window and gzip framing only.
    if (inflateInit2(&stream.z, 15 + 16) != Z_OK)
        return Error("gzip: zlib could not start");
    stream.open = true;

    bool firstMember = true;
    for (;;) {
        // At the start of a member: the magic, with the old second byte accepted.
        if (input->Ensure(2) < 2 || !IsGzipMagic(input->Next(), input->Available())) {
            if (firstMember)
                return Error("gzip: no gzip magic");
            return Success();
        }
        // zlib accepts 8B alone as the second byte, so the old 9E is patched in the buffer before
        // zlib sees it.
        input->Next()[1] = 0x8B;
        firstMember = false;

        int status = Z_OK;
        while (status != Z_STREAM_END) {
            if (input->Available() == 0 && input->Ensure(1) == 0)
                return Error("gzip: data ends inside a member");
            stream.z.next_in = input->Next();
            stream.z.avail_in = uInt(input->Available() < kPiece ? input->Available() : kPiece);
            uInt offered = stream.z.avail_in;
            do {
                stream.z.next_out = out.get();
                stream.z.avail_out = uInt(kPiece);
                status = inflate(&stream.z, Z_NO_FLUSH);
                if (status == Z_NEED_DICT || status == Z_DATA_ERROR || status == Z_MEM_ERROR || status == Z_STREAM_ERROR)
                    return Error("gzip: corrupt compressed data");
                size_t produced = kPiece - stream.z.avail_out;
                // A piece that would cross the limit is dropped whole: with a limit of 20,000, the
                // first 16,384 bytes are written and a second full piece fails against the 3,616
                // left.
                if (produced > m_limit - m_written) {
                    m_outputLost = true;
                    return Error("gzip: unpacked data exceeds the output limit");
                }
                if (produced && !output.Write(out.get(), produced)) {
                    m_outputLost = true;
                    return Error("gzip: output could not be written");
                }
                m_written += produced;
            } while (stream.z.avail_out == 0 && status != Z_STREAM_END);
            // Bytes zlib did not take stay in the buffer; after a member's end they are where the
            // next magic is looked for.
            input->Consumed(offered - stream.z.avail_in);
            // Z_BUF_ERROR with no input left just means zlib needs more, so the loop goes on to
            // refill.
            if (status == Z_BUF_ERROR && stream.z.avail_in != 0)
                return Error("gzip: corrupt compressed data");
        }
        if (inflateReset(&stream.z) != Z_OK)
            return Error("gzip: zlib could not restart");
    }
}

}  // namespace picture
