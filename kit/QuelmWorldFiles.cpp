/*
 * Decides whether a world may open a local file, and opens it if so. The root folder comes from an
 * environment variable; folder and file are both resolved to their final paths and compared as
 * text. Refusals are posted through the world factory, when there is one, and the caller just gets
 * false.
 */
#include "kit/QuelmWorldFiles.h"

#include <windows.h>

#include <vector>

#include "kit/QuelmFactories.h"
#include "kit/QuelmStreamFile.h"

namespace {

constexpr const char* kRootSetting = "VOK_FILE_ROOT";

std::string Setting(const char* name)
{
    // The first call returns the size needed. Unset and empty variables both end as an empty
    // string, which QuelmWorldFileAllowed takes as no restriction.
    const DWORD needed = GetEnvironmentVariableA(name, nullptr, 0);
    if (needed == 0)
        return std::string();
    std::vector<char> value(needed + 1, '\0');
    const DWORD length = GetEnvironmentVariableA(name, value.data(), static_cast<DWORD>(value.size()));
    return length > 0 && length < value.size() ? std::string(value.data(), length) : std::string();
}

// Where the entry at `path` really is, every link resolved; empty when it cannot be opened.
std::string FinalPath(const std::string& path, bool folder)
{
    // Windows opens a folder this way only with FILE_FLAG_BACKUP_SEMANTICS.
    HANDLE entry = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               folder ? FILE_FLAG_BACKUP_SEMANTICS : 0, nullptr);
    if (entry == INVALID_HANDLE_VALUE)
        return std::string();
    std::vector<char> final(4 * MAX_PATH, '\0');
    const DWORD length = GetFinalPathNameByHandleA(entry, final.data(), static_cast<DWORD>(final.size()), 0);
    CloseHandle(entry);
    // When the buffer is too small the call returns the size required, so a length at or above the
    // buffer size means there is no usable path.
    if (length == 0 || length >= final.size())
        return std::string();
    std::string text(final.data(), length);
    if (text.rfind("\\\\?\\", 0) == 0)
        text.erase(0, 4);
    return text;
}

bool Inside(const std::string& file, const std::string& folder)
{
    if (folder.empty() || file.size() <= folder.size() || file.compare(0, folder.size(), folder) != 0)
        return false;
    // A shared prefix is not enough: "C:\worlds2\a.wrl" starts with "C:\worlds", but the character
    // at index 9 is '2', not a separator. A root such as "C:\" already ends in one.
    return folder.back() == '\\' || file[folder.size()] == '\\';
}

void Refuse(const std::string& path, const std::string& why)
{
    if (QuelmWorldFactory* world = QkWorldFactory())
        world->PostWorldMessage(path.c_str(), ("refused: " + path + " " + why).c_str());
}

}  // namespace

bool QuelmWorldFileAllowed(const std::string& path)
{
    const std::string root = Setting(kRootSetting);
    if (root.empty())
        return true;
    const std::string folder = FinalPath(root, true);
    // A root that is set but cannot be resolved refuses every file instead of lifting the rule.
    if (folder.empty()) {
        Refuse(path, std::string("cannot be checked: the folder ") + kRootSetting + " names (" + root +
                         ") does not exist");
        return false;
    }
    if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES)
        return true;
    // An existing file that cannot be opened yields an empty path, which Inside rejects.
    const std::string file = FinalPath(path, false);
    if (Inside(file, folder))
        return true;
    Refuse(path, std::string("lies outside the folder ") + kRootSetting + " names (" + root + ")");
    return false;
}

bool QuelmOpenWorldFile(QuelmStreamFile& stream, const std::string& path)
{
    if (path.empty() || !QuelmWorldFileAllowed(path))
        return false;
    std::string name = path;
    return stream.Open(name.data(), 0, 0) != 0;
}
