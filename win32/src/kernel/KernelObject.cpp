/*
 * Keeps open files and file searches in one table and hands them out as handles. AddKernelObject
 * gives the table ownership of an object, FindKernelObject lends a pointer to it after checking
 * its kind, and RemoveKernelObject takes it out again. The descriptor of a file closes with its
 * object, and a reset empties the table. AttributesOf and FillFindData turn the POSIX status of an
 * entry into the Win32 record.
 */
#include "KernelObject.h"

#include "common/CodePage.h"
#include "FileTime.h"
#include "common/HandleTable.h"
#include "common/Reset.h"

#include <cstring>
#include <unistd.h>

namespace win32 {
namespace {

HandleTable<KernelObject>& Table()
{
    static HandleTable<KernelObject> table;
    return table;
}

uintptr_t ValueOf(HANDLE handle)
{
    // An HFILE widened with its sign still names the same object.
    uintptr_t v = reinterpret_cast<uintptr_t>(handle);
    // The sign-extended 0xFFFFFFFF80000010 becomes 0x80000010, while a value with other upper bits
    // stays as it is and is looked up whole.
    if ((v >> 32) == 0xFFFFFFFFu)
        v &= 0xFFFFFFFFu;
    return v;
}

void ResetKernelObjects()
{
    Table().Clear();
}

ResetHook g_reset(&ResetKernelObjects);

}  // namespace

KernelObject::~KernelObject()
{
    if (fd >= 0)
        close(fd);
}

HANDLE AddKernelObject(std::unique_ptr<KernelObject> object)
{
    uintptr_t value = Table().Add(std::move(object));
    // The table signals failure with 0, but callers of file functions test for
    // INVALID_HANDLE_VALUE.
    if (!value) {
        SetLastError(ERROR_TOO_MANY_OPEN_FILES);
        return INVALID_HANDLE_VALUE;
    }
    return reinterpret_cast<HANDLE>(value);
}

KernelObject* FindKernelObject(HANDLE handle, KernelObject::Kind kind)
{
    KernelObject* o = Table().Find(ValueOf(handle));
    if (!o || o->kind != kind) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return o;
}

bool RemoveKernelObject(HANDLE handle, KernelObject::Kind kind)
{
    if (!FindKernelObject(handle, kind))
        return false;
    Table().Remove(ValueOf(handle));
    return true;
}

DWORD AttributesOf(const struct stat& st, const std::string& name)
{
    DWORD a = 0;
    if (S_ISDIR(st.st_mode))
        a |= FILE_ATTRIBUTE_DIRECTORY;
    if (!(st.st_mode & S_IWUSR))
        a |= FILE_ATTRIBUTE_READONLY;
    if (!name.empty() && name[0] == '.' && name != "." && name != "..")
        a |= FILE_ATTRIBUTE_HIDDEN;
    return a ? a : FILE_ATTRIBUTE_NORMAL;
}

bool FillFindData(const std::string& posixPath, const std::string& name, const std::string& shortName,
                  WIN32_FIND_DATAA& data)
{
    struct stat st;
    // stat follows links, so a link to a folder shows as a folder. For a link whose target is
    // gone, lstat describes the link itself.
    if (stat(posixPath.c_str(), &st) != 0 && lstat(posixPath.c_str(), &st) != 0)
        return false;
    std::memset(&data, 0, sizeof data);
    data.dwFileAttributes = AttributesOf(st, name);
    // No birth time is kept everywhere; the last write stands for the creation.
    data.ftCreationTime = FileTimeOfTimespec(st.st_mtim);
    data.ftLastAccessTime = FileTimeOfTimespec(st.st_atim);
    data.ftLastWriteTime = FileTimeOfTimespec(st.st_mtim);
    // Folders keep the size of 0 set by memset.
    if (!S_ISDIR(st.st_mode)) {
        uint64_t size = static_cast<uint64_t>(st.st_size);
        data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
        data.nFileSizeLow = static_cast<DWORD>(size);
    }
    CopyCut(name, data.cFileName, sizeof data.cFileName);
    CopyCut(shortName, data.cAlternateFileName, sizeof data.cAlternateFileName);
    return true;
}

}  // namespace win32
