// A scratch directory for the tests that go through files, named both ways: the POSIX
// path the test reads with, and the Windows path the system is given.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

class ScratchDir {
public:
    ScratchDir()
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "vokpicXXXXXX").string();
        m_path = mkdtemp(tmpl.data());
    }
    ~ScratchDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    std::string Posix(const std::string& name) const { return m_path + "/" + name; }
    // Drive C: is the POSIX root.
    std::string Windows(const std::string& name) const
    {
        std::string path = "C:" + Posix(name);
        for (char& c : path)
            if (c == '/')
                c = '\\';
        return path;
    }
    std::string WindowsDir() const
    {
        std::string path = Windows("");
        return path;
    }

    void Write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(Posix(name), std::ios::binary) << bytes;
    }
    std::string Read(const std::string& name) const
    {
        std::ifstream in(Posix(name), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(Posix(name)); }

private:
    std::string m_path;
};
