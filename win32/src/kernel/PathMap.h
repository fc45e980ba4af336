// The one place where Windows-form paths meet the POSIX file system. Drive C: is the POSIX
// root unless a setting says otherwise, other drives map to folders named by settings,
// backslashes become slashes, relative paths start at the layer's current directory, and
// a component that does not exist as written is looked up without regard to case (or by
// its 8.3 name).
#pragma once

#include "win32/base.h"

#include <string>
#include <string_view>
#include <vector>

namespace win32 {

// The absolute, normalised Windows form: "X:\dir\name" ("." and ".." resolved, trailing
// dots and blanks of components dropped, at most MAX_PATH - 1 characters). False with the
// last error set for an empty, malformed or too long path.
bool FullWindowsPath(std::string_view path, std::string& full);

// Maps a Windows path to the POSIX path of the entry it names (which need not exist).
// False with the last error set when the path is invalid or its drive is not mapped.
bool MapPath(std::string_view windowsPath, std::string& posix);

// As MapPath, with the Windows form too.
bool MapPath(std::string_view windowsPath, std::string& posix, std::string& full);

// The Windows form of a POSIX path: the drive whose root holds it (longest root first).
// Empty when no drive holds it.
std::string WindowsPathOf(std::string_view posixPath);

// The POSIX path of 'name' in a POSIX folder, looked up without regard to case when it does
// not exist as written.
std::string FindInFolder(const std::string& posixFolder, std::string_view name);

// The Win32 error for a failed POSIX call on the path (ENOENT gives ERROR_FILE_NOT_FOUND
// when the folder exists, else ERROR_PATH_NOT_FOUND).
DWORD ErrorOfErrno(int error, const std::string& posixPath);

// The POSIX folder of the drive (0 = A:), empty when unmapped.
std::string DriveRoot(int drive);

// The Windows directory, POSIX and Windows forms.
std::string WindowsDirectoryPosix();
std::string WindowsDirectory();

// The current directory in Windows form.
const std::string& CurrentDirectory();
void SetCurrentDirectoryPath(const std::string& full);

// An entry of a folder as the Windows side sees it.
struct DirEntry {
    std::string name;      // as stored
    std::string shortName; // 8.3 form (upper case)
};

// The entries of a POSIX folder that a Windows path can name, in the order Windows lists
// them (without regard to case), with their 8.3 names. "." and ".." are not included.
// False when the folder cannot be read (errno set).
bool ListDirectory(const std::string& posixFolder, std::vector<DirEntry>& entries);

// True for a name that is a valid 8.3 name as it stands.
bool IsShortName(std::string_view name);

// Wildcard match of Win32 file patterns ('*', '?', "*.*") without regard to case.
bool MatchPattern(std::string_view pattern, std::string_view name);

}  // namespace win32
