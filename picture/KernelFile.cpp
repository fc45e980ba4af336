/*
 * Wraps C file handles as a byte source and a byte sink. OutputFile opens its file on the first
 * Write, Create or Commit; Commit keeps it, while Discard or the destructor deletes it. An empty
 * m_path marks an output that is finished with and cannot be opened again.
 */
#include "picture/KernelFile.h"

#include <windows.h>

namespace picture {

FileSource::FileSource(const char* path)
    : m_file(path && *path ? Win32OpenFile(path, "rb") : nullptr)
{
}

FileSource::~FileSource()
{
    if (m_file)
        fclose(m_file);
}

size_t FileSource::Read(void* buffer, size_t n)
{
    return m_file ? fread(buffer, 1, n, m_file) : 0;
}

OutputFile::OutputFile(const char* path)
    : m_path(path ? path : "")
{
}

OutputFile::~OutputFile() { Discard(); }

bool OutputFile::Create()
{
    if (m_file)
        return true;
    // A failed open is not retried.
    if (m_failed || m_path.empty())
        return false;
    m_file = Win32OpenFile(m_path.c_str(), "wb");
    if (!m_file)
        m_failed = true;
    return m_file != nullptr;
}

bool OutputFile::Write(const void* data, size_t n)
{
    if (!Create())
        return false;
    if (fwrite(data, 1, n, m_file) != n) {
        m_failed = true;
        return false;
    }
    return true;
}

bool OutputFile::Commit()
{
    if (!Create())
        return false;
    bool written = fflush(m_file) == 0 && !ferror(m_file);
    bool closed = fclose(m_file) == 0;
    m_file = nullptr;
    if (!written || !closed) {
        DeleteFileA(m_path.c_str());
        m_failed = true;
        return false;
    }
    // With the path cleared, a later Write cannot reopen and truncate the committed file.
    m_path.clear();
    return true;
}

void OutputFile::Discard()
{
    if (m_file) {
        fclose(m_file);
        m_file = nullptr;
        DeleteFileA(m_path.c_str());
    }
    m_path.clear();
}

}  // namespace picture
