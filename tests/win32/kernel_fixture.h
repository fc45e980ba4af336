// A scratch folder mapped as drive D:, with a Windows directory of its own.
#pragma once

#include <windows.h>
#include <win32/testing.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class KernelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Win32TestReset();
        // mkdtemp replaces the six X characters in place, so this must be a writable array and not
        // a pointer to a literal.
        char templ[] = "/tmp/vok-kernel-XXXXXX";
        ASSERT_NE(mkdtemp(templ), nullptr);
        m_root = templ;
        std::filesystem::create_directory(m_root + "/windows");
        ASSERT_TRUE(Win32SetDriveRoot('D', m_root.c_str()));
        Win32SetWindowsDirectory((m_root + "/windows").c_str());
    }

    // Tests take away permissions with chmod, so they are given back before the tree is deleted.
    // The root comes first because the walk has to read it.
    void TearDown() override
    {
        std::error_code ec;
        std::filesystem::permissions(m_root, std::filesystem::perms::owner_all, ec);
        for (auto& e : std::filesystem::recursive_directory_iterator(m_root, ec))
            std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(m_root, ec);
        Win32TestReset();
    }

    // Neither case nor backslashes are translated, so tests see the name as stored on disk.
    std::string Posix(const std::string& relative) const { return m_root + "/" + relative; }

    // Creates missing parent folders and replaces existing content. Binary mode keeps line endings
    // as given.
    void Write(const std::string& relative, const std::string& content) const
    {
        std::filesystem::path p(Posix(relative));
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << content;
    }

    // A missing file gives an empty string, just like an empty one.
    std::string Read(const std::string& relative) const
    {
        std::ifstream in(Posix(relative), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    // An empty result means that the path could not be mapped.
    static std::string Mapped(const char* windowsPath)
    {
        char buffer[1024] = {};
        return Win32MapPath(windowsPath, buffer, sizeof buffer) ? std::string(buffer) : std::string();
    }

    std::string m_root;
};
