// ExtractIconA: icons of .ico files and of the modules' resource tables.
#include "gdi/Icon.h"
#include "ModuleFile.h"
#include "kernel/PathMap.h"
#include "win32/kernel.h"
#include "win32/shell.h"

#include <cstdio>
#include <vector>

using namespace win32;

namespace {

// Answers icon requests by file name. A file that ModuleOfFile recognises is served from its
// record's resource entries; any other is read whole into memory, up to 4 MiB, and tested for an
// icon header. Index 0xFFFFFFFF asks for the number of icons, which travels back as the handle
// value itself.
constexpr long kMaxIconFile = 4 << 20;

bool ReadFile(LPCSTR file, std::vector<uint8_t>& bytes)
{
    FILE* f = Win32OpenFile(file, "rb");
    if (!f)
        return false;
    bool ok = std::fseek(f, 0, SEEK_END) == 0;
    long size = ok ? std::ftell(f) : -1;
    // A failed ftell gives -1, which the range test rejects. The seek back is needed because the
    // position is at the end, where fread would get nothing.
    ok = ok && size >= 0 && size <= kMaxIconFile && std::fseek(f, 0, SEEK_SET) == 0;
    if (ok) {
        bytes.resize(static_cast<size_t>(size));
        ok = std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
    }
    std::fclose(f);
    return ok;
}

// The size test comes first, so the header bytes are not indexed in shorter input. A header whose
// image count is zero does not qualify.
bool IsIconFile(const std::vector<uint8_t>& b)
{
    return b.size() >= 6 && b[0] == 0 && b[1] == 0 && (b[2] == 1 || b[2] == 2) && b[3] == 0 && (b[4] || b[5]);
}

HICON Count(UINT n)
{
    return reinterpret_cast<HICON>(static_cast<uintptr_t>(n));
}

}  // namespace

HICON ExtractIconA(HINSTANCE, LPCSTR file, UINT index)
{
    if (!file) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // A module's file: the icons of its resource table, in table order.
    if (const ModuleRecord* m = ModuleOfFile(file)) {
        std::vector<const ResourceEntry*> icons;
        for (const ResourceEntry& e : m->entries)
            if (e.kind == ResourceKind::Icon)
                icons.push_back(&e);
        if (index == 0xFFFFFFFF)
            return Count(static_cast<UINT>(icons.size()));
        if (index >= icons.size())
            return nullptr;
        return CreateIconFromIcoBytes(icons[index]->bytes, icons[index]->size);
    }
    std::vector<uint8_t> bytes;
    if (!ReadFile(file, bytes))
        return nullptr;
    // An .ico file holds one icon (in several sizes); any other file holds none.
    if (!IsIconFile(bytes))
        return index == 0xFFFFFFFF ? Count(0) : Count(1);
    if (index == 0xFFFFFFFF)
        return Count(1);
    if (index != 0)
        return nullptr;
    return CreateIconFromIcoBytes(bytes.data(), bytes.size());
}
