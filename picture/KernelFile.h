// Files of the KERNEL layer as byte sources and sinks. Output files appear only once
// there is something to write and vanish again when the writer fails, so a refused
// input never leaves a half-written file behind.
#pragma once

#include <cstdio>
#include <string>

#include "kit/QkExport.h"
#include "picture/ByteStreams.h"

namespace picture {

class QK_EXPORT FileSource final : public ByteSource {
public:
    // Opens the Windows path for reading; Opened() tells whether it did.
    explicit FileSource(const char* path);
    ~FileSource() override;
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    bool Opened() const { return m_file != nullptr; }
    size_t Read(void* buffer, size_t n) override;

private:
    FILE* m_file = nullptr;
};

class QK_EXPORT OutputFile final : public ByteSink {
public:
    explicit OutputFile(const char* path);
    // Without Commit the file, if it was created, is removed.
    ~OutputFile() override;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Creates the file now even when nothing has been written yet.
    bool Create();
    bool Write(const void* data, size_t n) override;
    // Closes the file and keeps it; false when it could not be written completely.
    bool Commit();
    // Closes and removes the file.
    void Discard();

private:
    std::string m_path;
    FILE* m_file = nullptr;
    bool m_failed = false;
};

}  // namespace picture
