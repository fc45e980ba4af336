// Open files and file searches share one handle table, so that a handle of one kind is
// never taken for the other.
#pragma once

#include "win32/kernel.h"

#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace win32 {

struct KernelObject {
    enum class Kind { File, Find };
    explicit KernelObject(Kind k) : kind(k) {}
    ~KernelObject();

    Kind kind;
    // File
    int fd = -1;
    std::string path; // Windows form
    // Find
    std::vector<WIN32_FIND_DATAA> found;
    size_t next = 0;
};

HANDLE AddKernelObject(std::unique_ptr<KernelObject> object);
// The object of that kind, or nullptr with ERROR_INVALID_HANDLE. Accepts the value both
// as a HANDLE and as a sign-extended HFILE.
KernelObject* FindKernelObject(HANDLE handle, KernelObject::Kind kind);
bool RemoveKernelObject(HANDLE handle, KernelObject::Kind kind);

// Attributes of an entry: directory, read-only without the owner's write permission,
// hidden for a name starting with a dot, normal when none of these.
DWORD AttributesOf(const struct stat& st, const std::string& name);

// Fills the find record of an entry (the POSIX path and its names).
bool FillFindData(const std::string& posixPath, const std::string& name, const std::string& shortName,
                  WIN32_FIND_DATAA& data);

}  // namespace win32
