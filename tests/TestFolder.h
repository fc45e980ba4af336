// A fresh temporary folder made the platform layer's Windows directory, for a test or a
// benchmark, and removed with it; with no test framework of its own.
#pragma once

#include <win32/testing.h>

#include <filesystem>
#include <fstream>
#include <string>

class TestFolder {
public:
    TestFolder() = default;
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;
    ~TestFolder() { RemoveWindowsFolder(); }

    // A fresh temporary folder <name>, made the platform layer's Windows directory.
    void MakeWindowsFolder(const std::string& name)
    {
        m_folder = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        Win32SetWindowsDirectory(m_folder.c_str());
    }

    void RemoveWindowsFolder()
    {
        if (!m_folder.empty())
            std::filesystem::remove_all(m_folder);
    }

    // A file <name> in the folder (its folders made) holding the text.
    void WriteFile(const std::string& name, const std::string& text) const
    {
        std::filesystem::create_directories((m_folder / name).parent_path());
        std::ofstream(m_folder / name, std::ios::binary) << text;
    }

    // The Windows form of the folder, and of a path inside it (drive C: is the POSIX
    // root); an empty name gives the folder with a closing separator.
    std::string WindowsPath() const { return WindowsForm(m_folder); }
    std::string WindowsPath(const std::string& name) const { return WindowsForm(m_folder / name); }

    // The Windows form of a POSIX path (drive C: is the POSIX root).
    static std::string WindowsForm(const std::filesystem::path& posix)
    {
        std::string path = "C:" + posix.string();
        for (char& c : path) {
            if (c == '/')
                c = '\\';
        }
        return path;
    }

    std::filesystem::path m_folder;
};
