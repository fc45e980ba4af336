// Where the decoders read their bytes from and where the writers put theirs: memory for
// tests and fuzzing, files of the KERNEL layer and kit streams for the picture functions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "kit/QkExport.h"

namespace picture {

class QK_EXPORT ByteSource {
public:
    virtual ~ByteSource() = default;
    // Copies up to n bytes into buffer; fewer only at the end of the data.
    virtual size_t Read(void* buffer, size_t n) = 0;
    // Gives back the last n bytes read, where the source can, so that whoever reads next
    // starts right after what a decoder used rather than after what it buffered.
    virtual void PutBack(size_t n) { (void)n; }
};

class QK_EXPORT ByteSink {
public:
    virtual ~ByteSink() = default;
    // Appends n bytes; false when they could not all be written.
    virtual bool Write(const void* data, size_t n) = 0;
    bool Write(std::string_view bytes) { return Write(bytes.data(), bytes.size()); }
};

class QK_EXPORT MemorySource final : public ByteSource {
public:
    MemorySource(const void* data, size_t size)
        : m_data(static_cast<const uint8_t*>(data))
        , m_size(size)
    {
    }
    explicit MemorySource(std::string_view bytes)
        : MemorySource(bytes.data(), bytes.size())
    {
    }

    size_t Read(void* buffer, size_t n) override
    {
        size_t count = n < m_size - m_position ? n : m_size - m_position;
        if (count)
            std::memcpy(buffer, m_data + m_position, count);
        m_position += count;
        return count;
    }
    void PutBack(size_t n) override { m_position -= n < m_position ? n : m_position; }
    size_t Position() const { return m_position; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_position = 0;
};

class QK_EXPORT StringSink final : public ByteSink {
public:
    bool Write(const void* data, size_t n) override
    {
        m_bytes.append(static_cast<const char*>(data), n);
        return true;
    }
    const std::string& Bytes() const { return m_bytes; }
    std::string& Bytes() { return m_bytes; }

private:
    std::string m_bytes;
};

// Byte-at-a-time reading over a source, through a buffer. What was buffered but not
// used goes back to the source at the end.
class ByteReader {
public:
    explicit ByteReader(ByteSource& source)
        : m_source(source)
    {
    }
    ~ByteReader() { m_source.PutBack(m_filled - m_position); }
    ByteReader(const ByteReader&) = delete;
    ByteReader& operator=(const ByteReader&) = delete;

    // The next byte, or -1 at the end of the data.
    int Next()
    {
        if (m_position == m_filled && !Refill())
            return -1;
        return m_buffer[m_position++];
    }

    // Exactly n bytes, or false when the data ends first.
    bool ReadExact(uint8_t* out, size_t n)
    {
        while (n) {
            if (m_position == m_filled && !Refill())
                return false;
            size_t count = n < m_filled - m_position ? n : m_filled - m_position;
            std::memcpy(out, m_buffer + m_position, count);
            m_position += count;
            out += count;
            n -= count;
        }
        return true;
    }

    bool Skip(size_t n)
    {
        while (n) {
            if (m_position == m_filled && !Refill())
                return false;
            size_t count = n < m_filled - m_position ? n : m_filled - m_position;
            m_position += count;
            n -= count;
        }
        return true;
    }

private:
    bool Refill()
    {
        m_position = 0;
        m_filled = m_source.Read(m_buffer, sizeof m_buffer);
        return m_filled != 0;
    }

    ByteSource& m_source;
    uint8_t m_buffer[4096];
    size_t m_position = 0;
    size_t m_filled = 0;
};

}  // namespace picture
